/*
 * Holds the registered animators and aim rigs and steps them from one per-frame pass, animators
 * first. Components may register or unregister from inside that pass, for example through an
 * animation event, so entries are then emptied in place and swept out at the end, while new ones
 * go to the back of the list.
 */
#include "engine/anim/AnimationSystem.h"

#include <algorithm>

#include "engine/anim/AimRig.h"
#include "engine/anim/Animator.h"
#include "engine/core/Time.h"

namespace eng {

void AnimationSystem::Register(Animator& animator) {
    if (std::find(_animators.begin(), _animators.end(), &animator) == _animators.end()) {
        _animators.emplace_back(&animator);
    }
}

void AnimationSystem::Unregister(Animator& animator) {
    for (Ref<Animator>& entry : _animators) {
        if (entry == &animator)
            entry.Reset();  // removed after the pass, so a pass in progress keeps its indices
    }
    if (!_animating) std::erase_if(_animators, [](const Ref<Animator>& a) { return !a; });
}

void AnimationSystem::Register(AimRig& rig) {
    if (std::find(_rigs.begin(), _rigs.end(), &rig) == _rigs.end()) _rigs.emplace_back(&rig);
}

void AnimationSystem::Unregister(AimRig& rig) {
    for (Ref<AimRig>& entry : _rigs) {
        if (entry == &rig) entry.Reset();
    }
    if (!_animating) std::erase_if(_rigs, [](const Ref<AimRig>& r) { return !r; });
}

int AnimationSystem::AnimatorCount() const {
    return static_cast<int>(
        std::count_if(_animators.begin(), _animators.end(), [](const auto& a) { return !!a; }));
}

bool AnimationSystem::FirstTime(const std::string& key) {
    return _warned.insert(key).second;
}

void AnimationSystem::Animate() {
    const float scaled = Time::DeltaTime(), unscaled = Time::UnscaledDeltaTime();
    // Animators enabled by an animation event during the pass start with the next frame.
    const size_t count = _animators.size();
    _animating = true;
    for (size_t i = 0; i < count; ++i) {
        // Looked up by index in every round, because a registration during the pass may reallocate
        // the vector.
        Animator* animator = _animators[i].Get();
        if (!animator || !animator->IsActiveAndEnabled()) continue;
        animator->Advance(animator->UpdateMode() == AnimatorUpdateMode::UnscaledTime ? unscaled : scaled);
    }
    // Counted after the animators have run, so a rig enabled by an animation event is applied in
    // this same frame.
    const size_t rigCount = _rigs.size();
    for (size_t i = 0; i < rigCount; ++i) {
        AimRig* rig = _rigs[i].Get();
        // Rigs ease by scaled time even when their animator runs on unscaled time.
        if (rig && rig->IsActiveAndEnabled()) rig->Apply(scaled);
    }
    _animating = false;
    std::erase_if(_animators, [](const Ref<Animator>& a) { return !a; });
    std::erase_if(_rigs, [](const Ref<AimRig>& r) { return !r; });
}

}  // namespace eng
