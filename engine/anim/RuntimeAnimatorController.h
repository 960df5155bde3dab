// What an Animator plays: a state machine (AnimatorController) or one of those
// with some clips replaced (AnimatorOverrideController). Assets of the
// "animators" folder load as one or the other (see AnimatorLoader).
#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace eng {

class AnimationClip;
class AnimatorController;

class RuntimeAnimatorController {
public:
    virtual ~RuntimeAnimatorController() = default;

    virtual const std::string& Name() const = 0;
    /// The state machine played (an override plays its base's).
    virtual const AnimatorController& StateMachine() const = 0;
    /// The clip played where the state machine names original (the replacement, if any).
    virtual std::shared_ptr<const AnimationClip> ResolveClip(
        const std::shared_ptr<const AnimationClip>& original) const = 0;
    /// Changes whenever ResolveClip may answer differently; animators re-read their clips then.
    virtual uint64_t Revision() const = 0;
};

}  // namespace eng
