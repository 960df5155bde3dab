// Sits on the soldier: while the stored AbilityEnabled setting is on it keeps
// one ability made from its template, feeds it the damage of every hit of the
// soldier's missiles, and turns every quick tap anywhere on the screen (a press
// released within the touch time, on the monotonic real clock) into a use event.
// Turning the setting off destroys the ability and forgets it.
#pragma once

#include "engine/core/AssetRef.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/rx/EventStream.h"
#include "engine/rx/ObservableValue.h"
#include "engine/rx/SubscriptionGroup.h"

namespace eng {
class GameObject;
}

namespace game {

class AbilityBase;
class Actor;
class CombatManager;
class GameManager;

class AbilityController : public eng::Component {
public:
    /// The ability in hand, empty while abilities are off.
    const eng::ReadOnlyObservableValue<eng::Ref<AbilityBase>>& CurrentAbility() const {
        return _currentAbility;
    }
    /// One event per tap.
    const eng::EventStream<>& OnAbilityUseAsObservable() const { return _onAbilityUse; }
    /// The soldier the controller belongs to, or nullptr.
    Actor* Owner() const { return _actor.Get(); }
    /// Deals damage to every hostile target in sight within range (m) of the owner, each hit
    /// coming from the controller. The targets are collected before the first hit.
    void MakeDamageInRange(float range, int damage);

    void OnCreate() override;
    void Update() override;
    void OnDestroy() override;
    void Reflect(eng::Fields& f) override;

private:
    void OnAbilityEnabled(bool enabled);
    void DropAbility();
    void DetectTap();
    CombatManager* Combat();

    eng::AssetRef<eng::GameObject> _abilityTemplate;  ///< Made when abilities are on.
    eng::Ref<Actor> _actor;                           ///< The owner; the actor on this object when unset.
    /// The longest press that counts as a tap. [Limit: >= 0] [Units: s, real time]
    float _touchTime = 0.5f;

    eng::ObservableValue<eng::Ref<AbilityBase>> _currentAbility;
    eng::EventStream<> _onAbilityUse;
    bool _wasTouched = false;
    double _clickTime = 0;  ///< Real time the press began.
    eng::Ref<GameManager> _gameManager;
    eng::Ref<CombatManager> _combatManager;
    eng::SubscriptionGroup _compositeDisposable;
    eng::SubscriptionGroup _playerCompositeDisposable;  ///< The owner's missile hits.
};

}  // namespace game
