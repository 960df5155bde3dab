/*
 * Resolves the layer names of each ignored pair to indices and turns off collision between those
 * two layers, as the component is created.
 */
#include "game/core/LayerCollisionTable.h"

#include "engine/core/Failure.h"
#include "engine/core/Fields.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsLayers.h"

namespace game {

int LayerCollisionTable::Apply(const LayerCollisionConfig& config) {
    int applied = 0;
    for (const LayerPair& pair : config._ignoredPairs) {
        const int a = eng::PhysicsLayers::NameToLayer(pair.A), b = eng::PhysicsLayers::NameToLayer(pair.B);
        if (a < 0 || b < 0) {
            eng::Warn("LayerCollisionTable",
                      "_ignoredPairs names an unknown layer ('" + pair.A + "', '" + pair.B + "')",
                      "that pair keeps colliding");
            continue;
        }
        eng::Physics::SetLayerCollision(a, b, false);
        // Skipped pairs are not counted, so a result below the size of _ignoredPairs means some
        // names did not resolve.
        ++applied;
    }
    return applied;
}

void LayerCollisionTable::OnCreate() {
    if (const LayerCollisionConfig* config = _config.Get()) Apply(*config);
}

void LayerCollisionTable::Reflect(eng::Fields& f) {
    f("_config", _config);
}

}  // namespace game
