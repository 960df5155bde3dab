/*
 * Sums frame time in LateUpdate, so a life time of 0 ends the object on its first update.
 */
#include "game/core/DestroyByTimer.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

namespace game {

void DestroyByTimer::LateUpdate() {
    _lifeTimeElapsed += eng::Time::DeltaTime();
    if (_lifeTime <= _lifeTimeElapsed) eng::Destroy(&GameObject());
}

}  // namespace game
