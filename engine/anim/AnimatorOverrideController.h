// A controller that plays another controller's state machine with some clips
// replaced, matched by the original clip's name: a rifle's shooting clip in
// place of the pistol's. Replacements may change while animators play it; they
// pick the new clips up on their next step, keeping each state's normalised time.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/anim/RuntimeAnimatorController.h"

namespace eng {

class AnimatorOverrideController final : public RuntimeAnimatorController {
public:
    /// base: the controller whose state machine is played (itself possibly an override).
    explicit AnimatorOverrideController(std::shared_ptr<const RuntimeAnimatorController> base,
                                        std::string name = {});

    const RuntimeAnimatorController& Base() const { return *_base; }
    const std::shared_ptr<const RuntimeAnimatorController>& SharedBase() const { return _base; }

    /// Plays replacement wherever the clip named originalClipName would play; nullptr removes it.
    void SetClip(std::string_view originalClipName, std::shared_ptr<const AnimationClip> replacement);
    /// The same for a clip the asset database owns (it outlives every animator).
    void SetClip(std::string_view originalClipName, const AnimationClip* assetClip);
    /// The replacement for that name, or nullptr.
    std::shared_ptr<const AnimationClip> GetClip(std::string_view originalClipName) const;
    int OverrideCount() const { return static_cast<int>(_overrides.size()); }

    const std::string& Name() const override { return _name; }
    const AnimatorController& StateMachine() const override { return _base->StateMachine(); }
    std::shared_ptr<const AnimationClip> ResolveClip(
        const std::shared_ptr<const AnimationClip>& original) const override;
    uint64_t Revision() const override { return _revision + _base->Revision(); }

private:
    std::shared_ptr<const RuntimeAnimatorController> _base;
    std::string _name;
    std::map<std::string, std::shared_ptr<const AnimationClip>, std::less<>> _overrides;
    uint64_t _revision = 0;
};

}  // namespace eng
