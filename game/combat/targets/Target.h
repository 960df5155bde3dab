// Marks an object for the HUD's off-screen pointers. It is in the targets
// manager's list exactly while it is enabled and its damage receiver (on the
// object or a parent, if any) is alive; a pooled object registers again when
// it is rented.
#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/rx/SubscriptionGroup.h"

namespace game {

class IDamageReceiver;
class TargetsManager;

class Target : public eng::Component {
public:
    /// Chooses the pointer's icon; "Goal" pointers show only while the chunk has goals.
    const std::string& Id() const { return _id; }
    bool IsRegistered() const { return _registred; }
    /// Adds the target to the manager once; refused while the receiver is dead.
    void Register();
    /// Removes the target from the manager when it is registered.
    void Unregister();

    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void Reflect(eng::Fields& f) override;

private:
    TargetsManager* Manager();

    std::string _id;
    eng::Ref<IDamageReceiver> _damageReceiver;
    eng::Ref<TargetsManager> _targetsManager;
    eng::SubscriptionGroup _subscriptions;
    bool _registred = false;
};

}  // namespace game
