// The look of a door, a zone or a goal: the uncompleted or completed model and
// animator flags from the owner's completion and interaction, and the owner's
// progress republished for indicators.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/Ref.h"
#include "engine/rx/EventStream.h"
#include "engine/rx/SubscriptionGroup.h"
#include "game/world/visuals/VisualVariant.h"

namespace game {

class VisualVariantCompletable : public VisualVariant {
public:
    void Init(LevelObjectBase* levelObjectOwner) override;
    const eng::EventStream<float>& OnProgressChangedAsObservable() const { return _onProgressChanged; }
    /// Whether the animator has a parameter of that name (false without an animator).
    static bool HasParameter(std::string_view paramName, const eng::Animator* animator);

    void OnAfterReturnToPool() override;
    void OnDestroy() override;
    void Reflect(eng::Fields& f) override;

private:
    void SetAnimatorsBool(const std::string& name, bool value);

    eng::Ref<eng::GameObject> _uncompletedRoot;
    eng::Ref<eng::GameObject> _completedRoot;
    std::string _completeKeyName = "IsComplete";
    std::string _interactKeyName = "IsInteract";
    std::vector<eng::Ref<eng::Animator>> _animators;
    eng::EventStream<float> _onProgressChanged;
    eng::SubscriptionGroup _levelObjectCompositeDisposable;
};

}  // namespace game
