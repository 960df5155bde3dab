// Advances every enabled animator once per frame in the animation phase (after
// Update and tweens, before LateUpdate): by the scaled frame time, or the
// unscaled one for animators in UnscaledTime mode.
#pragma once

#include <set>
#include <string>
#include <vector>

#include "engine/core/EngineSystem.h"
#include "engine/core/Ref.h"

namespace eng {

class Animator;

class AnimationSystem final : public EngineSystem {
public:
    /// Animators call these from OnEnable / OnDisable.
    void Register(Animator& animator);
    void Unregister(Animator& animator);
    int AnimatorCount() const;

    /// True the first time key is given: for warnings that would otherwise repeat every frame
    /// for every copy of the same object.
    bool FirstTime(const std::string& key);

    void Animate() override;

private:
    std::vector<Ref<Animator>> _animators;
    std::set<std::string> _warned;
    bool _animating = false;
};

}  // namespace eng
