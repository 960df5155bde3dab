// Registers the component types of the drawing input and steering subsystem (idempotent).
#pragma once

namespace game {

void RegisterInputTypes();

}  // namespace game
