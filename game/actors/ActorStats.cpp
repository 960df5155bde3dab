/*
 * Adds movement speed to the base stats: its affectors are recalculated after the base is created,
 * and only its authored base value is reflected.
 */
#include "game/actors/ActorStats.h"

#include "engine/core/Fields.h"

namespace game {

void ActorStats::OnCreate() {
    Stats::OnCreate();
    _movementSpeed.RecalculateAffectors();
}

void ActorStats::Reflect(eng::Fields& f) {
    Stats::Reflect(f);
    f("_movementSpeed", _movementSpeed.AuthoredBaseValue());
}

}  // namespace game
