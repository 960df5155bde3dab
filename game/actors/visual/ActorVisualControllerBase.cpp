/*
 * Turns the actor's life events into showing or hiding the visual root, and exchanges the pooled
 * body beneath it. The two are independent: hiding the root keeps the body rented, so a revival
 * only has to show the root again. CreateVisualFromPool hands back the worn body, asks the derived
 * class for an index, and publishes the new body in _actorVisual once its Init is done.
 */
#include "game/actors/visual/ActorVisualControllerBase.h"

#include <string>

#include "engine/core/Failure.h"
#include "engine/core/Fields.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "game/actors/Actor.h"
#include "game/actors/visual/ActorVisualBase.h"
#include "game/core/Pool.h"

namespace game {

void ActorVisualControllerBase::OnCreate() {
    if (!_actor) _actor.Reset(GameObject().GetComponent<game::Actor>());
    game::Actor* actor = _actor.Get();
    // Without an actor no show or hide events are wired; a body can still be rented and then gets
    // a null owner.
    if (!actor) return;
    actor->OnDeathAsObservable()
        .Subscribe([this](const eng::Vector3&) { OnDeath(); })
        .AddTo(_compositeDisposable);
    actor->OnInitializedAsObservable()
        .Subscribe([this] { SetVisualShown(true); })
        .AddTo(_compositeDisposable);
    // A revival by healing is no new rent: the hidden body has to come back with the life.
    actor->IsDeadValue()
        .SubscribeChanges([this](const bool& dead) {
            if (!dead) SetVisualShown(true);
        })
        .AddTo(_compositeDisposable);
}

void ActorVisualControllerBase::OnDestroy() {
    _compositeDisposable.Clear();
}

void ActorVisualControllerBase::SetVisualShown(bool shown) {
    if (eng::GameObject* root = _visualRoot.Get(); root && root->ActiveSelf() != shown)
        root->SetActive(shown);
}

void ActorVisualControllerBase::OnDeath() {
    if (_hideVisualOnDeath) SetVisualShown(false);
}

void ActorVisualControllerBase::ReturnVisualToPool() {
    ActorVisualBase* visual = _actorVisual.Value().Get();
    // The value is emptied before the body goes to the pool, so observers of Visual() can let go
    // of it while it is still rented.
    _actorVisual.SetValue(eng::Ref<ActorVisualBase>());
    if (visual && !visual->IsIdleInPool()) visual->ReturnToPool();
}

void ActorVisualControllerBase::CreateVisualFromPool() {
    // The old body goes back before anything is checked, so an empty list, a missing template or a
    // missing pool leaves the actor without a visual.
    ReturnVisualToPool();
    int index = GetVisualIndex();
    const int count = static_cast<int>(_visuals.size());
    const std::string& owner = GameObject().Name();
    if (count == 0) {
        eng::Log::Error("Error! " + owner + " have 0 visuals!!!");
        return;
    }
    // A negative index is as far out of the list as one past its end.
    if (index >= count || index < 0) {
        eng::Log::Warning("Error! " + owner + " wrong visual index " + std::to_string(index) + " have " +
                          std::to_string(count) + " !!");
        // With 3 visuals, both 3 and -1 end up as 0. That entry exists, because an empty list has
        // already returned above.
        index = 0;
    }
    eng::GameObject* visualTemplate = _visuals[static_cast<size_t>(index)].Get();
    Pool* pool = Pool::Instance();
    if (!visualTemplate || !pool) return;
    eng::GameObject* root = _visualRoot.Get();
    PoolableObject* rented =
        pool->CreateObject<PoolableObject>(visualTemplate, root ? &root->Transform() : &Transform());
    auto* visual = dynamic_cast<ActorVisualBase*>(rented);
    if (!visual) {
        // The cast also fails when nothing was rented, and then there is nothing to give back.
        if (rented) {
            eng::Warn(owner, "visual template '" + visualTemplate->Name() + "' has no ActorVisualBase",
                      "it is returned to its pool and the actor wears nothing");
            rented->ReturnToPool();
        }
        return;
    }
    // Init comes before publishing, so observers of Visual() receive a body whose owner and
    // authored equipment are already set.
    visual->Init(_actor.Get());
    _actorVisual.SetValue(eng::Ref<ActorVisualBase>(visual));
}

void ActorVisualControllerBase::Push(const eng::Vector3& pushPos, const eng::Vector3& pushDir,
                                     float forceAmount) {
    if (ActorVisualBase* visual = _actorVisual.Value().Get())
        visual->PushRagdoll(pushPos, pushDir, forceAmount);
}

void ActorVisualControllerBase::Reflect(eng::Fields& f) {
    f("_visualRoot", _visualRoot);
    f("_hideVisualOnDeath", _hideVisualOnDeath);
    f("_actor", _actor);
    f("_visuals", _visuals);
}

}  // namespace game
