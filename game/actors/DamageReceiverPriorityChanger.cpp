/*
 * Resolves the damage receiver once at creation; trigger enters and exits then both go through
 * Count, which shifts one shared counter and pushes the resulting priority to the receiver.
 */
#include "game/actors/DamageReceiverPriorityChanger.h"

#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/math/Mathf.h"
#include "game/combat/IDamageReceiver.h"
#include "game/world/PlayerCheck.h"

namespace game {

void DamageReceiverPriorityChanger::OnCreate() {
    if (eng::GameObject* object = _damageReceiver.Get())
        _receiver.Reset(object->GetComponent<IDamageReceiver>());
}

void DamageReceiverPriorityChanger::Count(eng::Collider& other, int change) {
    IDamageReceiver* receiver = _receiver.Get();
    // A dead receiver freezes the counter: later enters and exits are both dropped until OnEnable
    // zeroes it.
    if (!receiver || receiver->IsDead() || PlayerCheck::IsPlayer(other)) return;
    _enemiesCounter += change;
    receiver->SetTargetPriorityIncr(
        eng::Mathf::RoundToInt(_priorityCurve.Evaluate(static_cast<float>(_enemiesCounter))));
}

void DamageReceiverPriorityChanger::Reflect(eng::Fields& f) {
    f("_damageReceiver", _damageReceiver);
    f("_priorityCurve", _priorityCurve);
}

}  // namespace game
