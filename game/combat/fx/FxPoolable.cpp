/*
 * Runs a pooled effect through one timed life. Rent resolves the template and takes an instance
 * from the pool; the rent hook then starts the particles and a timer that sends the effect back.
 * The return hooks wipe it, reset its pose and stop the timer.
 */
#include "game/combat/fx/FxPoolable.h"

#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/rx/Scheduler.h"
#include "game/combat/fx/EffectPlayback.h"
#include "game/core/Pool.h"
#include "game/core/PrototypeOf.h"

namespace game {

FxPoolable* FxPoolable::Rent(const eng::AssetRef<eng::GameObject>& fxTemplate, std::string_view owner,
                             const eng::Vector3& worldPos, const eng::Quaternion& rotation) {
    auto* prototype = PrototypeOf<FxPoolable>(fxTemplate, owner, "effect template", "an FxPoolable");
    Pool* pool = Pool::Instance();
    if (!prototype || !pool) return nullptr;
    // The cast gives nullptr when the pool hands back nothing or another type, so callers must
    // check the result.
    return dynamic_cast<FxPoolable*>(pool->CreateObject(prototype, nullptr, worldPos, rotation));
}

void FxPoolable::OnCreate() {
    // Whatever a template authored as a trail laid at the prototype's place is not ours to show.
    ClearEffects(GameObject());
}

void FxPoolable::OnAfterRentFromPool() {
    PoolableObject::OnAfterRentFromPool();
    PlayEffects(GameObject());
    _timer = eng::Scheduler::Current().After(_lifeTime > 0 ? _lifeTime : 0.0, [this] { ReturnToPool(); });
}

void FxPoolable::OnBeforeReturnToPool() {
    ClearEffects(GameObject());
    Transform().SetLocalPosition(eng::Vector3::Zero());
    Transform().SetLocalRotation(eng::Quaternion::Identity());
}

void FxPoolable::OnReturnToPool() {
    // An effect returned early still has its timer pending; left running, it would cut short the
    // next life of the same instance.
    _timer.Dispose();
}

void FxPoolable::OnDestroy() {
    _timer.Dispose();
}

void FxPoolable::Reflect(eng::Fields& f) {
    f("_lifeTime", _lifeTime);
}

}  // namespace game
