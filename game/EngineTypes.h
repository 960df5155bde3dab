// Registers the types of every engine module the game's scenes and templates name, so anything
// that loads the game's content (the executable, tools, scene tests) registers the same set.
#pragma once

namespace game {

/// Idempotent.
void RegisterEngineTypes();

}  // namespace game
