/*
 * Connects a look to whatever its owner can report. Init probes the owner for three independent
 * interfaces and subscribes to each one found, so an owner may drive the interaction flag,
 * completion, progress, or none of them. The subscriptions share one group, emptied on rebinding,
 * on return to the pool and on destruction, because their callbacks capture this object.
 */
#include "game/world/visuals/VisualVariantCompletable.h"

#include "engine/core/Fields.h"
#include "game/combat/IGoalObject.h"
#include "game/world/LevelObjectBase.h"
#include "game/world/doors/IPlayerInteract.h"
#include "game/world/doors/IProgressPercentTarget.h"

namespace game {

void VisualVariantCompletable::Reflect(eng::Fields& f) {
    f("_uncompletedRoot", _uncompletedRoot);
    f("_completedRoot", _completedRoot);
    f("_completeKeyName", _completeKeyName);
    f("_interactKeyName", _interactKeyName);
    f("_animators", _animators);
}

bool VisualVariantCompletable::HasParameter(std::string_view paramName, const eng::Animator* animator) {
    return animator && animator->HasParameter(paramName);
}

void VisualVariantCompletable::SetAnimatorsBool(const std::string& name, bool value) {
    for (const eng::Ref<eng::Animator>& ref : _animators) {
        eng::Animator* animator = ref.Get();
        // An empty reference or an animator without this parameter is skipped, so one key can
        // serve a mixed list.
        if (HasParameter(name, animator)) animator->SetBool(name, value);
    }
}

void VisualVariantCompletable::Init(LevelObjectBase* levelObjectOwner) {
    // Old subscriptions go first; otherwise a previous owner could still switch this look's models
    // and flags after the rebinding.
    _levelObjectCompositeDisposable.Clear();
    VisualVariant::Init(levelObjectOwner);
    if (auto* interact = dynamic_cast<IPlayerInteract*>(levelObjectOwner)) {
        interact->IsInteracted()
            .Subscribe([this](const bool& interacted) { SetAnimatorsBool(_interactKeyName, interacted); })
            .AddTo(_levelObjectCompositeDisposable);
    }
    if (auto* goal = dynamic_cast<IGoalObject*>(levelObjectOwner)) {
        goal->IsComplete()
            .Subscribe([this](const bool& complete) {
                if (eng::GameObject* root = _uncompletedRoot.Get()) root->SetActive(!complete);
                if (eng::GameObject* root = _completedRoot.Get()) root->SetActive(complete);
                SetAnimatorsBool(_completeKeyName, complete);
            })
            .AddTo(_levelObjectCompositeDisposable);
    }
    if (auto* progress = dynamic_cast<IProgressPercentTarget*>(levelObjectOwner)) {
        progress->ProgressPercent()
            .Subscribe([this](const float& percent) { _onProgressChanged.Publish(percent); })
            .AddTo(_levelObjectCompositeDisposable);
        // Sends the present value at once, so indicators already listening need not wait for the
        // next change.
        _onProgressChanged.Publish(progress->ProgressPercent().Value());
    }
}

void VisualVariantCompletable::OnAfterReturnToPool() {
    VisualVariant::OnAfterReturnToPool();
    _levelObjectCompositeDisposable.Clear();
}

void VisualVariantCompletable::OnDestroy() {
    _levelObjectCompositeDisposable.Clear();
    VisualVariant::OnDestroy();
}

}  // namespace game
