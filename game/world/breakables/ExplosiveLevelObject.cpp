/*
 * Turns the broken state of a breakable into a blast. OnCreate subscribes to that state, and
 * Explode then walks a list of targets, damaging the ones still alive and pushing those whose
 * holder can be pushed. Separately, a timer started on rent and stopped on return or destruction
 * keeps _canBeTarget in step with the player's distance. Both managers are reached through cached
 * refs that are filled on first use.
 */
#include "game/world/breakables/ExplosiveLevelObject.h"

#include "engine/core/Failure.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/rx/Scheduler.h"
#include "game/actors/Player.h"
#include "game/camera/CameraController.h"
#include "game/combat/CombatManager.h"
#include "game/combat/IPushable.h"
#include "game/core/GameManager.h"
#include "game/world/breakables/BlastTargets.h"

namespace game {

void ExplosiveLevelObject::Reflect(eng::Fields& f) {
    BreakableLevelObject::Reflect(f);
    f("_explosionRadius", _explosionRadius);
    f("_damageAmount", _damageAmount);
    f("_explosionForce", _explosionForce);
    f("camShakeSettings", camShakeSettings);
}

// The two lookups only warm the caches and their results are dropped; Explode asks again, so a
// manager missing here is not an error yet.
void ExplosiveLevelObject::OnCreate() {
    BreakableLevelObject::OnCreate();
    Combat();
    Camera();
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

// The timer stops before the base class returns the object, so no distance check runs on it while
// it is in the pool.
void ExplosiveLevelObject::OnReturnToPool() {
    _checkDisposable.Dispose();
    BreakableLevelObject::OnReturnToPool();
}

void ExplosiveLevelObject::OnDestroy() {
    _checkDisposable.Dispose();
    BreakableLevelObject::OnDestroy();
}

// Without a manager or a player the flag keeps its last value. With a radius of 3, a player 2.9 m
// away clears it and one at exactly 3 m sets it.
void ExplosiveLevelObject::CheckPlayerDistance() {
    GameManager* manager = _gameManager.Get();
    if (!manager) return;
    eng::Ref<Player> player = manager->CurrentPlayer().Value();
    if (!player) return;
    // The player's weapons never aim at a blast that would reach the player.
    _canBeTarget = eng::Vector3::Distance(player->GetWorldPos(), GetWorldPos()) >= _explosionRadius;
}

CombatManager* ExplosiveLevelObject::Combat() {
    if (!_combatManager) {
        if (GameManager* manager = _gameManager.Get()) _combatManager.Reset(manager->GetCombatManager());
    }
    return _combatManager.Get();
}

CameraController* ExplosiveLevelObject::Camera() {
    if (!_cameraController) _cameraController.Reset(CameraController::Instance());
    return _cameraController.Get();
}

void ExplosiveLevelObject::Explode() {
    CombatManager* combat = Combat();
    if (!combat) {
        eng::Fail(GameObject().Name(), "exploded without a combat manager in the scene",
                  "the blast hurts nobody");
        return;
    }
    const eng::Vector3 centre = GetWorldPos();
    // Collected first; each entry is re-checked before its hit, because a chained blast may
    // already have broken or returned it.
    const std::vector<BlastTargets::Entry> targets = BlastTargets::Collect(*combat, *this, _explosionRadius);
    for (const BlastTargets::Entry& target : targets) {
        if (!target.Alive()) continue;
        IDamageReceiver& receiver = *target.receiver;
        // Kept at full length because its magnitude is the distance fed to the force curve. For a
        // receiver 2 m away the damage gets a unit direction, while the push gets a vector of
        // length 2 and the curve's value at 2.
        const eng::Vector3 towards = receiver.GetWorldPos() - centre;
        receiver.MakeDamage(_damageAmount, receiver.GetWorldPos(), towards.Normalized());
        // Tested after the damage, since the hit may have removed the holder, and the receiver is
        // used again for the push below.
        if (!target.holder) continue;
        auto* pushable = dynamic_cast<IPushable*>(target.holder.Get());
        if (!pushable) continue;
        pushable->Push(receiver.GetWorldPos(), towards, _explosionForce.Evaluate(towards.Magnitude()));
        if (CameraController* camera = Camera()) camera->Shake(camShakeSettings);
    }
}

}  // namespace game
