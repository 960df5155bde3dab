// Registers every component and configuration type of the game, so templates,
// scenes and configuration assets can name them. Idempotent.
#pragma once

namespace game {

void RegisterGameTypes();

}  // namespace game
