// Advances every enabled animator once per frame in the animation phase (after
// Update and tweens, before LateUpdate): by the scaled frame time, or the
// unscaled one for animators in UnscaledTime mode. Then every aim rig lays its
// bone rotations over the animated pose.
#pragma once

#include <set>
#include <string>
#include <vector>

#include "engine/core/EngineSystem.h"
#include "engine/core/Ref.h"

namespace eng {

class AimRig;
class Animator;

class AnimationSystem final : public EngineSystem {
public:
    /// Animators call these from OnEnable / OnDisable.
    void Register(Animator& animator);
    void Unregister(Animator& animator);
    int AnimatorCount() const;
    /// Aim rigs call these from OnEnable / OnDisable; they are applied after every animator.
    void Register(AimRig& rig);
    void Unregister(AimRig& rig);

    /// True the first time key is given: for warnings that would otherwise repeat every frame
    /// for every copy of the same object.
    bool FirstTime(const std::string& key);

    void Animate() override;

private:
    std::vector<Ref<Animator>> _animators;
    std::vector<Ref<AimRig>> _rigs;
    std::set<std::string> _warned;
    bool _animating = false;
};

}  // namespace eng
