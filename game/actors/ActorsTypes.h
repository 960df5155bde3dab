// Registers the component types of the actors subsystem (idempotent).
#pragma once

namespace game {

void RegisterActorsTypes();

}  // namespace game
