/*
 * Scales an environment sideways so that its ground covers the playfield. FitTo resets the scale,
 * measures the solid Ground colliders in world space and applies the factors found; StretchToHold
 * only computes them and changes nothing.
 */
#include "game/world/Environment.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "game/core/GameLayers.h"

namespace game {

namespace {

// Half the ground's footprint around the environment's origin: its solid Ground colliders.
eng::Vector2 GroundHalfExtent(const eng::GameObject& environment) {
    const eng::Vector3 origin = environment.Transform().Position();
    eng::Vector2 half;
    for (const eng::Collider* collider : environment.GetComponentsInChildren<eng::Collider>(true)) {
        if (collider->IsTrigger() || collider->GameObject().Layer() != GameLayers::Ground) continue;
        const eng::Bounds box = collider->WorldBounds();
        const eng::Vector3 min = box.Min() - origin;
        const eng::Vector3 max = box.Max() - origin;
        // The side farther from the origin counts on each axis. World Z goes into y, since the
        // field's Y runs along the ground.
        half.x = std::max({half.x, std::fabs(min.x), std::fabs(max.x)});
        half.y = std::max({half.y, std::fabs(min.z), std::fabs(max.z)});
    }
    return half;
}

float StretchOf(float fieldHalf, float groundHalf) {
    // Never shrinks: a field half of 15 over a ground half of 10 gives 1.5, the reverse gives 1. A
    // zero ground half also gives 1, avoiding the division.
    return groundHalf > 0 && fieldHalf > groundHalf ? fieldHalf / groundHalf : 1.0f;
}

}  // namespace

eng::Vector3 Environment::StretchToHold(const eng::GameObject& environment, eng::Vector2 field) {
    const eng::Vector2 ground = GroundHalfExtent(environment);
    return {StretchOf(field.x * 0.5f, ground.x), 1.0f, StretchOf(field.y * 0.5f, ground.y)};
}

void Environment::FitTo(eng::Vector2 field) {
    // Measured as authored: a rented environment may still carry its last chunk's stretch.
    Transform().SetLocalScale(eng::Vector3::One());
    Transform().SetLocalScale(StretchToHold(GameObject(), field));
}

}  // namespace game
