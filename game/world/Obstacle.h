// A plain obstacle (a wall, a pillar, the playfield's border): ends every
// missile that touches it unless authored otherwise.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "game/combat/IMissileStopper.h"

namespace game {

class Obstacle : public eng::Component, public IMissileStopper {
public:
    bool CanStopMissile() const override { return _canStopMissiles; }
    void Reflect(eng::Fields& f) override { f("_canStopMissiles", _canStopMissiles); }

private:
    bool _canStopMissiles = true;
};

}  // namespace game
