// A pooled, timed effect (muzzle flash, hit spark, blast, tracer): plays its
// particles when rented and returns itself after its lifetime. A return wipes
// every live particle and trail point, so a reused effect never shows the
// previous life frozen in place.
#pragma once

#include <string_view>

#include "engine/core/AssetRef.h"
#include "engine/core/GameObject.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/rx/Subscription.h"
#include "game/core/PoolableObject.h"

namespace game {

class FxPoolable : public PoolableObject {
public:
    /// Rents the template's effect from the pool at a world pose, not parented; it returns itself
    /// after its lifetime. nullptr for an empty template or without a pool; a template that is no
    /// FxPoolable is reported (naming owner and template) and shows nothing.
    static FxPoolable* Rent(const eng::AssetRef<eng::GameObject>& fxTemplate, std::string_view owner,
                            const eng::Vector3& worldPos, const eng::Quaternion& rotation);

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
