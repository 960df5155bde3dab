// Receives the shots and blows the clips time: OnFireEvent(i) fires one shot of
// the owner's weapon i, OnMeleeEvent deals the weapon controller's melee blow.
// Sits on the visual's animated object, where the animator delivers its events.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/rx/SubscriptionGroup.h"

namespace game {

class ActorVisualBase;
class WeaponController;

class ActorAnimationEventReceiver : public eng::Component {
public:
    /// One shot of weapon i; an index outside the weapon list is skipped (a negative one with a warning).
    void OnFireEvent(int i);
    /// The controller's melee blow; the argument is not used.
    void OnMeleeEvent(int n);
    WeaponController* Controller() const { return _weaponController.Get(); }

    void OnCreate() override;
    void OnDestroy() override;
    void Reflect(eng::Fields& f) override;

private:
    eng::Ref<ActorVisualBase> _actorVisual;
    eng::Ref<WeaponController> _weaponController;
    eng::SubscriptionGroup _compositeDisposable;
};

}  // namespace game
