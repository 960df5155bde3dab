// One enemy of a spawner: its template and the points that place it, relative
// to the spawner (the look point it first faces, the patrol route it walks).
#pragma once

#include <string>
#include <vector>

#include "engine/core/AssetRef.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/math/Vector3.h"

namespace game {

struct SpawnEntry {
    eng::AssetRef<eng::GameObject> Enemy;  ///< The enemy template; empty when the catalogue has none.
    eng::Vector3 SpawnPoint = eng::Vector3::Zero();  ///< Kept as data: the enemy stands at the spawner.
    eng::Vector3 LookPoint = eng::Vector3::Zero();
    std::vector<eng::Vector3> WayPoints;
    /// The template's name, or "Null" without a template.
    std::string Name() const { return Enemy ? Enemy->Name() : "Null"; }

    void Reflect(eng::Fields& f) {
        f("Enemy", Enemy);
        f("SpawnPoint", SpawnPoint);
        f("LookPoint", LookPoint);
        f("WayPoints", WayPoints);
    }
};

}  // namespace game
