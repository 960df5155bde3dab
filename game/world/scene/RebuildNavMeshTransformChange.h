// Asks for a navigation-mesh rebuild in every frame after the watched
// transform moved, turned or was scaled (by script, tween or physics), so a
// moving platform keeps the walkable ground where it is. Without a watched
// transform it watches its own object.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Ref.h"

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
};

}  // namespace game
