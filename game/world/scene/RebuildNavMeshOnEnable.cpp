#include "game/world/scene/RebuildNavMeshOnEnable.h"

#include "game/world/scene/SessionNavMeshBuilder.h"

namespace game {

void RebuildNavMeshOnEnable::OnCreate() {
    navMeshBuilder.Reset(SessionNavMeshBuilder());
}

void RebuildNavMeshOnEnable::OnEnable() {
    RequestRebuild();
}

void RebuildNavMeshOnEnable::OnDisable() {
    RequestRebuild();
}

void RebuildNavMeshOnEnable::RequestRebuild() {
    if (GameLocalNavMeshBuilder* builder = navMeshBuilder.Get()) builder->UpdateNavMesh(true);
}

}  // namespace game
