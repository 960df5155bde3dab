// The stats of a character: health and movement speed (metres per second,
// copied into its navigation agent's speed).
#pragma once

#include "game/actors/Stats.h"

namespace game {

class ActorStats : public Stats {
public:
    FloatStat& MovementSpeed() { return _movementSpeed; }
    const FloatStat& MovementSpeed() const { return _movementSpeed; }

    void OnCreate() override;
    /// Stats fields plus "_movementSpeed" (metres per second). [Limit: >= 0]
    void Reflect(eng::Fields& f) override;

private:
    FloatStat _movementSpeed;
};

}  // namespace game
