// Asks for a navigation-mesh rebuild whenever its object comes or goes, so a
// piece of walkable ground that appears or vanishes (a bridge, a burst wall)
// is reflected in where enemies can walk. Only the tiles under its colliders
// are rebuilt; an object without colliders asks for the whole mesh.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace game {

class GameLocalNavMeshBuilder;

class RebuildNavMeshOnEnable : public eng::Component {
public:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void RequestRebuild();

    eng::Ref<GameLocalNavMeshBuilder> navMeshBuilder;
};

}  // namespace game
