/*
 * Manages the subscriptions that derived bridges make on an owner. The visual's owner is watched
 * for the component's whole life, while what FollowOwner adds sits in a separate group that is
 * emptied at each change of owner.
 */
#include "game/actors/bridges/ActorParamsToAnimator.h"

#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "game/actors/Actor.h"
#include "game/actors/visual/ActorVisualBase.h"

namespace game {

void ActorParamsToAnimator::OnCreate() {
    ParamsToAnimatorBase::OnCreate();
    if (!_actorVisual) _actorVisual.Reset(GameObject().GetComponentInParent<ActorVisualBase>(true));
    ActorVisualBase* visual = _actorVisual.Get();
    if (!visual) return;
    visual->Actor()
        .Subscribe([this](const eng::Ref<Actor>& owner) {
            // Cleared first, so the previous owner can no longer write to the animator; _owner is
            // set before FollowOwner, which can therefore already use Owner().
            _actorCompositeDisposable.Clear();
            _owner = owner;
            if (Actor* actor = owner.Get()) FollowOwner(*actor, _actorCompositeDisposable);
        })
        .AddTo(_compositeDisposable);
}

void ActorParamsToAnimator::OnDestroy() {
    _actorCompositeDisposable.Clear();
    ParamsToAnimatorBase::OnDestroy();
}

void ActorParamsToAnimator::Reflect(eng::Fields& f) {
    ParamsToAnimatorBase::Reflect(f);
    f("_actorVisual", _actorVisual);
}

}  // namespace game
