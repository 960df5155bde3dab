/*
 * Polls the watched transform's changed flag each frame and turns a change into one rebuild
 * request covering the colliders' last reported and present bounds.
 */
#include "game/world/scene/RebuildNavMeshTransformChange.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/nav/NavMeshBuilder.h"
#include "game/world/scene/ColliderBounds.h"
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
    // Cleared before the builder check, so a move made while there is no builder is dropped, not
    // requested later.
    watched.SetHasChanged(false);
    GameLocalNavMeshBuilder* builder = navMeshBuilder.Get();
    if (!builder) return;
    eng::Bounds now;
    if (!ColliderBounds(watched.GameObject(), now)) {
        builder->UpdateNavMesh(true);
        // The old box is forgotten too, so the next request made with colliders covers only their
        // present place.
        _hasReported = false;
        return;
    }
    // Where it was and where it is: the ground it left and the ground it covers now.
    eng::Bounds area = now;
    // A platform reported at x 0 to 2 and now at 3 to 5 asks for 0 to 5, the gap included.
    if (_hasReported) area.Encapsulate(_reported);
    builder->Builder().RequestRebuildTouching(area);
    _reported = now;
    _hasReported = true;
}

}  // namespace game
