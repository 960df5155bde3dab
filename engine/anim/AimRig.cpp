/*
 * Eases a rig's weight towards the requested one, then turns its listed bones from the rotation
 * they hold towards the authored one by that weight. The rig adds itself to the current engine's
 * animation system while enabled, and that system drives the per-frame step.
 */
#include "engine/anim/AimRig.h"

#include <algorithm>

#include "engine/anim/AnimationSystem.h"
#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/Fields.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"

namespace eng {

void AimRigBone::Reflect(Fields& f) {
    f("bone", bone);
    f("targetEuler", targetEuler);
}

void AimRig::SetWeight(float weight) {
    _targetWeight = std::clamp(weight, 0.0f, 1.0f);
    if (!(_blendSpeed > 0)) _weight = _targetWeight;
}

void AimRig::SetWeightImmediate(float weight) {
    _targetWeight = std::clamp(weight, 0.0f, 1.0f);
    _weight = _targetWeight;
}

void AimRig::Apply(float deltaTime) {
    // Returns before the easing, so the weight also stands still while the animator is off.
    if (const Animator* animator = _animator.Get(); animator && !animator->IsActiveAndEnabled()) return;
    if (_blendSpeed > 0 && deltaTime > 0) {
        // At the default speed of 6 and a 1/60 s frame the step is 0.1, so going from 0 to 1 takes
        // ten frames; min and max stop it at the target.
        const float step = _blendSpeed * deltaTime;
        _weight = _weight < _targetWeight ? std::min(_targetWeight, _weight + step)
                                          : std::max(_targetWeight, _weight - step);
    } else if (!(_blendSpeed > 0)) {
        _weight = _targetWeight;
    }
    if (_weight <= 0) return;
    for (const AimRigBone& b : _bones) {
        eng::Transform* bone = b.bone.Get();
        if (!bone) continue;
        bone->SetLocalRotation(
            Quaternion::Slerp(bone->LocalRotation(), Quaternion::Euler(b.targetEuler), _weight));
    }
}

void AimRig::OnEnable() {
    if (Engine* engine = Engine::Current()) engine->GetSystem<AnimationSystem>().Register(*this);
}

void AimRig::OnDisable() {
    if (Engine* engine = Engine::Current()) engine->GetSystem<AnimationSystem>().Unregister(*this);
}

void AimRig::Reflect(Fields& f) {
    f("_animator", _animator);
    f("_bones", _bones);
    f("_blendSpeed", _blendSpeed);
}

}  // namespace eng
