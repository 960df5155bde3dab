#include "game/world/scene/RebuildNavMeshOnEnable.h"

#include "engine/nav/NavMeshBuilder.h"
#include "game/world/scene/ColliderBounds.h"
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
    GameLocalNavMeshBuilder* builder = navMeshBuilder.Get();
    if (!builder) return;
    // The ground under its colliders is all that comes or goes with it.
    eng::Bounds area;
    if (ColliderBounds(GameObject(), area)) {
        builder->Builder().RequestRebuildTouching(area);
    } else {
        builder->UpdateNavMesh(true);
    }
}

}  // namespace game
