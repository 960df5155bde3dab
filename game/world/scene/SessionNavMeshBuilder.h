// The session's navigation-mesh builder, or nullptr when no session runs
// (a prop shown in a tool scene rebuilds nothing).
#pragma once

#include "game/world/GameLocalNavMeshBuilder.h"

namespace game {

GameLocalNavMeshBuilder* SessionNavMeshBuilder();

}  // namespace game
