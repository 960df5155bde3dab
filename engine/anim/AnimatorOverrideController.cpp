/*
 * Layers replacement clips, keyed by original clip name, over another controller. ResolveClip
 * answers from the replacements first and otherwise asks the base, so override controllers can be
 * stacked. Changes made through SetClip raise a revision counter.
 */
#include "engine/anim/AnimatorOverrideController.h"

#include "engine/anim/AnimationClip.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/Failure.h"
#include "engine/core/Log.h"

namespace eng {

AnimatorOverrideController::AnimatorOverrideController(std::shared_ptr<const RuntimeAnimatorController> base,
                                                       std::string name)
    : _base(std::move(base)), _name(std::move(name)) {
    if (!_base) {
        Fail("Animator override controller " + _name, "no base controller", "it plays nothing");
        _base = std::make_shared<AnimatorController>(_name);
    }
    if (_name.empty()) _name = _base->Name() + " (override)";
}

void AnimatorOverrideController::SetClip(std::string_view originalClipName,
                                         std::shared_ptr<const AnimationClip> replacement) {
    auto it = _overrides.find(originalClipName);
    if (!replacement) {
        if (it == _overrides.end()) return;
        _overrides.erase(it);
    } else if (it == _overrides.end()) {
        _overrides.emplace(std::string(originalClipName), std::move(replacement));
    } else {
        // Setting the same clip again, like removing an absent one, returns early and leaves the
        // revision unchanged.
        if (it->second == replacement) return;
        it->second = std::move(replacement);
    }
    ++_revision;
}

// A null assetClip makes a null shared pointer, so it removes the override.
void AnimatorOverrideController::SetClip(std::string_view originalClipName, const AnimationClip* assetClip) {
    // The database owns the clip; the shared pointer only borrows it.
    SetClip(originalClipName, std::shared_ptr<const AnimationClip>(std::shared_ptr<const void>(), assetClip));
}

std::shared_ptr<const AnimationClip> AnimatorOverrideController::GetClip(
    std::string_view originalClipName) const {
    const auto it = _overrides.find(originalClipName);
    return it == _overrides.end() ? nullptr : it->second;
}

std::shared_ptr<const AnimationClip> AnimatorOverrideController::ResolveClip(
    const std::shared_ptr<const AnimationClip>& original) const {
    if (!original) return original;
    // The replacement is final: it is not passed to the base for further replacement.
    if (const auto it = _overrides.find(original->Name()); it != _overrides.end()) return it->second;
    return _base->ResolveClip(original);
}

}  // namespace eng
