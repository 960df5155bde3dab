// Registers the game events' manager, workers, configuration and kinds with the type registry.
#pragma once

namespace game {

void RegisterGameEventsTypes();

}  // namespace game
