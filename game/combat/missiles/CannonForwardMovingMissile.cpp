/*
 * Adds area damage to a forward-flying missile at the moment its hit completes. The splash is
 * centred on the projectile visual, or on the missile itself when there is none. A shell whose
 * lifetime runs out goes back to the pool without a splash.
 */
#include "game/combat/missiles/CannonForwardMovingMissile.h"

#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "game/combat/CombatManager.h"
#include "game/combat/IDamageReceiver.h"
#include "game/combat/IPushable.h"

namespace game {

void CannonForwardMovingMissile::HitComplete(const eng::Vector3& hitPos, const eng::Vector3& normal) {
    if (_hitComplete || IsIdleInPool()) return;
    // Must come before the base call, which returns the missile and releases the visual that marks
    // the centre. The guard above keeps a second call from splashing again.
    Splash();
    ForwardMovingMissile::HitComplete(hitPos, normal);
}

void CannonForwardMovingMissile::Splash() {
    CombatManager* combat = CombatManager::Instance();
    if (!combat || !(_radius > 0)) return;
    const eng::Vector3 c = GetWorldPos();
    // The targets are collected before the first hit: a kill changes the collections they come from.
    const std::vector<IDamageReceiver*> targets = combat->GetTargetsInRange(*this, _radius, true, true);
    for (IDamageReceiver* receiver : targets) {
        // Checked again for each target, since an earlier hit in this loop may have killed it.
        if (!receiver || receiver->IsDead()) continue;
        const eng::Vector3 toReceiver = receiver->GetWorldPos() - c;
        receiver->MakeDamage(_damageBase, receiver->GetWorldPos(), toReceiver.Normalized());
        if (auto* pushable = dynamic_cast<IPushable*>(receiver)) {
            // The force curve is read by distance from the blast centre here, not from the start
            // of the flight.
            pushable->Push(receiver->GetLastDamagePos(), receiver->GetLastDamageDir().Normalized(),
                           ForceAt(toReceiver.Magnitude()));
        }
    }
}

void CannonForwardMovingMissile::Reflect(eng::Fields& f) {
    ForwardMovingMissile::Reflect(f);
    f("_radius", _radius);
}

}  // namespace game
