// Registers the game camera's components with the type registry.
#pragma once

namespace game {

void RegisterGameCameraTypes();

}  // namespace game
