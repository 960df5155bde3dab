#include "game/world/breakables/ExplosiveLevelObject.h"

#include "engine/core/Fields.h"
#include "engine/core/Transform.h"
#include "engine/rx/Scheduler.h"
#include "game/actors/Player.h"
#include "game/core/GameManager.h"
#include "game/world/breakables/BlastTargets.h"

namespace game {

void ExplosiveLevelObject::Reflect(eng::Fields& f) {
    BreakableLevelObject::Reflect(f);
    f("_explosionRadius", _explosionRadius);
    f("_damageAmount", _damageAmount);
    f("_explosionForce", _explosionForce);
}

void ExplosiveLevelObject::OnCreate() {
    BreakableLevelObject::OnCreate();
    IsBroken()
        .Subscribe([this](const bool& broken) {
            if (broken) Explode();
        })
        .AddTo(_compositeDisposable);
}

void ExplosiveLevelObject::OnAfterRentFromPool() {
    BreakableLevelObject::OnAfterRentFromPool();
    _checkDisposable = eng::Scheduler::Current().Every(kCheckPeriod, [this] { CheckPlayerDistance(); });
}

void ExplosiveLevelObject::OnReturnToPool() {
    _checkDisposable.Dispose();
    BreakableLevelObject::OnReturnToPool();
}

void ExplosiveLevelObject::OnDestroy() {
    _checkDisposable.Dispose();
    BreakableLevelObject::OnDestroy();
}

void ExplosiveLevelObject::CheckPlayerDistance() {
    GameManager* manager = _gameManager.Get();
    if (!manager) return;
    eng::Ref<Player> player = manager->CurrentPlayer().Value();
    if (!player) return;
    // The player's weapons never aim at a blast that would reach the player.
    _canBeTarget = eng::Vector3::Distance(player->GetWorldPos(), GetWorldPos()) >= _explosionRadius;
}

void ExplosiveLevelObject::Explode() {
    const eng::Vector3 centre = GetWorldPos();
    // Collected first; each entry is re-checked before its hit, because a chained blast may
    // already have broken or returned it.
    const std::vector<BlastTargets::Entry> targets = BlastTargets::Collect(*this, _explosionRadius);
    for (const BlastTargets::Entry& target : targets) {
        if (!target.Alive()) continue;
        IDamageReceiver& receiver = *target.receiver;
        const eng::Vector3 towards = receiver.GetWorldPos() - centre;
        receiver.MakeDamage(_damageAmount, receiver.GetWorldPos(), towards.Normalized());
        if (!target.holder) continue;
        if (auto* pushable = dynamic_cast<IPushable*>(target.holder.Get())) {
            pushable->Push(receiver.GetWorldPos(), towards, _explosionForce.Evaluate(towards.Magnitude()));
        }
    }
}

}  // namespace game
