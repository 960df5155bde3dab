/*
 * Finds the trail renderer on its own object once, then empties it each time the component is
 * disabled.
 */
#include "game/input/TrailCleaner.h"

#include "engine/core/GameObject.h"
#include "engine/render/TrailRenderer.h"

namespace game {

void TrailCleaner::OnCreate() {
    _trail.Reset(GameObject().GetComponent<eng::TrailRenderer>());
}

void TrailCleaner::OnDisable() {
    if (eng::TrailRenderer* trail = _trail.Get()) trail->Clear();
}

}  // namespace game
