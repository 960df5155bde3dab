#pragma once

namespace game {

/// Enemies and their AI.
void RegisterAiTypes();

}  // namespace game
