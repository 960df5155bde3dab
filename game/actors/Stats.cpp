/*
 * Publishes the authored health at creation, because setting the base alone recalculates nothing.
 */
#include "game/actors/Stats.h"

#include "engine/core/Fields.h"

namespace game {

void Stats::OnCreate() {
    _healthPoints.RecalculateAffectors();
}

void Stats::Reflect(eng::Fields& f) {
    f("_healthPoints", _healthPoints.AuthoredBaseValue());
}

}  // namespace game
