// A pooled, timed effect (muzzle flash, hit spark, blast, tracer): plays its
// particles when rented and returns itself after its lifetime. A return wipes
// every live particle and trail point, so a reused effect never shows the
// previous life frozen in place.
#pragma once

#include "engine/rx/Subscription.h"
#include "game/core/PoolableObject.h"

namespace game {

class FxPoolable : public PoolableObject {
public:
    /// Seconds until the effect returns itself. [Limit: <= 0 returns on the next frame]
    float LifeTime() const { return _lifeTime; }

    void OnCreate() override;
    void OnAfterRentFromPool() override;
    void OnBeforeReturnToPool() override;
    void OnReturnToPool() override;
    void OnDestroy() override;
    void Reflect(eng::Fields& f) override;

protected:
    float _lifeTime = 3;  ///< [Units: s]

private:
    eng::Subscription _timer;
};

}  // namespace game
