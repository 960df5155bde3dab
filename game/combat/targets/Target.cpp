/*
 * Keeps an object's entry in the targets manager in step with its enabled state and its receiver's
 * life. Enabling registers it, while disabling, destruction or the receiver's death unregisters
 * it. The _registred flag turns repeated calls into no-ops.
 */
#include "game/combat/targets/Target.h"

#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "game/combat/IDamageReceiver.h"
#include "game/combat/targets/TargetsManager.h"
#include "game/core/GameManager.h"

namespace game {

void Target::Reflect(eng::Fields& f) {
    f("_id", _id);
}

TargetsManager* Target::Manager() {
    if (!_targetsManager) {
        GameManager* session = GameManager::Instance();
        // With a session running, its manager is the one used; the singleton is asked only when
        // there is no session.
        _targetsManager.Reset(session ? session->GetTargetsManager() : TargetsManager::Instance());
    }
    return _targetsManager.Get();
}

void Target::OnCreate() {
    Manager();
    _damageReceiver.Reset(GameObject().GetComponentInParent<IDamageReceiver>(true));
    if (IDamageReceiver* receiver = _damageReceiver.Get()) {
        receiver->OnDeathAsObservable()
            .Subscribe([this](const eng::Vector3&) { Unregister(); })
            .AddTo(_subscriptions);
    }
}

void Target::OnEnable() {
    Register();
}

void Target::OnDisable() {
    Unregister();
}

void Target::OnDestroy() {
    if (_registred) Unregister();
    _subscriptions.Clear();
}

void Target::Register() {
    if (_registred) return;
    const IDamageReceiver* receiver = _damageReceiver.Get();
    if (receiver && receiver->IsDead()) return;
    TargetsManager* manager = Manager();
    if (!manager) return;
    manager->RegisterTarget(*this);
    _registred = true;
}

void Target::Unregister() {
    if (!_registred) return;
    // Cleared before the manager lookup, so the target counts as unregistered even when no manager
    // is found.
    _registred = false;
    if (TargetsManager* manager = Manager()) manager->UnregisterTarget(*this);
}

}  // namespace game
