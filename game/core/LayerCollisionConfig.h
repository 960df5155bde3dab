// Which physics layers pass through each other, as authored: every pair listed
// does not collide. Ragdolls, for one, lie where they fall without blocking the
// soldier or the enemies still walking.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Fields.h"

namespace game {

struct LayerPair {
    std::string A;  ///< A layer name of the physics layer table.
    std::string B;

    void Reflect(eng::Fields& f) {
        f("A", A);
        f("B", B);
    }
};

struct LayerCollisionConfig {
    std::vector<LayerPair> _ignoredPairs;

    void Reflect(eng::Fields& f) { f("_ignoredPairs", _ignoredPairs); }
};

}  // namespace game
