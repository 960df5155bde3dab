#include "game/world/scene/RebuildNavMeshTransformChange.h"

#include "engine/core/Transform.h"
#include "game/world/scene/SessionNavMeshBuilder.h"

namespace game {

void RebuildNavMeshTransformChange::OnCreate() {
    navMeshBuilder.Reset(SessionNavMeshBuilder());
}

eng::Transform& RebuildNavMeshTransformChange::Watched() {
    eng::Transform* watched = _transform.Get();
    return watched ? *watched : Transform();
}

void RebuildNavMeshTransformChange::Update() {
    eng::Transform& watched = Watched();
    if (!watched.HasChanged()) return;
    if (GameLocalNavMeshBuilder* builder = navMeshBuilder.Get()) builder->UpdateNavMesh(true);
    watched.SetHasChanged(false);
}

}  // namespace game
