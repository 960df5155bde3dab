/*
 * Serves two independent roles on whatever enters the ram's trigger: a living damage receiver is
 * hurt, and a pushable is thrown, even when the same collider has no receiver or a dead one.
 */
#include "game/world/breakables/PushingRam.h"

#include "engine/core/Fields.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "game/combat/IDamageReceiver.h"
#include "game/combat/IPushable.h"
#include "game/world/ColliderLookup.h"

namespace game {

void PushingRam::Reflect(eng::Fields& f) {
    f("_damage", _damage);
    f("_pushForce", _pushForce);
    f("_damageToLevelObjects", _damageToLevelObjects);
}

void PushingRam::OnTriggerEnter(eng::Collider& other) {
    if (IDamageReceiver* receiver = FindOnCollider<IDamageReceiver>(other); receiver && !receiver->IsDead())
        receiver->MakeDamage(_damage, receiver->GetWorldPos(), Transform().Forward());
    if (IPushable* pushable = FindOnCollider<IPushable>(other)) {
        // Unit length, so distance does not change the push; the damage above uses the ram's
        // forward direction instead.
        const eng::Vector3 away = (pushable->GetWorldPos() - Transform().Position()).Normalized();
        pushable->Push(other.Transform().Position(), away, _pushForce);
    }
}

}  // namespace game
