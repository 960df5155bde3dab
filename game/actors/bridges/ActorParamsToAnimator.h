// A bridge that follows the owner of its visual: for every new owner it drops
// what it watched on the previous one and, when there is an owner, watches the
// new one (FollowOwner). The visual is the nearest one among the parents when
// unset.
#pragma once

#include "engine/core/Ref.h"
#include "engine/rx/SubscriptionGroup.h"
#include "game/actors/bridges/ParamsToAnimatorBase.h"

namespace game {

class Actor;
class ActorVisualBase;

class ActorParamsToAnimator : public ParamsToAnimatorBase {
public:
    ActorVisualBase* Visual() const { return _actorVisual.Get(); }
    /// The visual's current owner, or nullptr.
    Actor* Owner() const { return _owner.Get(); }

    void OnCreate() override;
    void OnDestroy() override;
    void Reflect(eng::Fields& f) override;

protected:
    /// Subscribes what this bridge watches on owner into subscriptions.
    virtual void FollowOwner(Actor& owner, eng::SubscriptionGroup& subscriptions) = 0;

private:
    eng::Ref<ActorVisualBase> _actorVisual;
    eng::Ref<Actor> _owner;
    eng::SubscriptionGroup _actorCompositeDisposable;
};

}  // namespace game
