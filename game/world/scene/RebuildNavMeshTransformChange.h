// Asks for a navigation-mesh rebuild in every frame after the watched
// transform moved, turned or was scaled (by script, tween or physics), so a
// moving platform keeps the walkable ground where it is. Without a watched
// transform it watches its own object. The request names the ground the
// watched object's colliders left and entered, so the builder rebuilds only
// the tiles there, on its tile budget; an object without colliders asks for
// the whole mesh.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Ref.h"
#include "engine/math/Bounds.h"

namespace game {

class GameLocalNavMeshBuilder;

class RebuildNavMeshTransformChange : public eng::Component {
public:
    void OnCreate() override;
    void Update() override;
    void Reflect(eng::Fields& f) override { f("_transform", _transform); }

    /// The transform followed: the authored one, else this object's.
    eng::Transform& Watched();

private:
    eng::Ref<eng::Transform> _transform;
    eng::Ref<GameLocalNavMeshBuilder> navMeshBuilder;
    eng::Bounds _reported;  ///< Where the watched colliders were at the last request.
    bool _hasReported = false;
};

}  // namespace game
