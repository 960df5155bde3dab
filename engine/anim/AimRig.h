// Turns chosen bones towards authored target rotations on top of the animated
// pose: each frame, after every animator has written its pose, every bone's
// local rotation becomes Slerp(animated, target, weight). A shooter raises his
// arms and leans into the aim while the legs keep walking. The weight eases
// towards the one asked for, so the arms come up instead of snapping.
//
// Bones should be ones the animator writes every frame (a clip animates their
// rotation): a rig over a bone nobody rewrites would pull it further each frame.
// The rig rests while its animator is disabled (a ragdoll owns the bones then).
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"

namespace eng {

class Animator;

/// One bone of the rig and the local rotation it is pulled to.
struct AimRigBone {
    Ref<eng::Transform> bone;               ///< A child transform of the animated object.
    Vector3 targetEuler = Vector3::Zero();  ///< Local Euler angles at weight 1. [Units: degrees]

    void Reflect(Fields& f);
};

class AimRig : public Component {
public:
    /// The weight being applied now. [Limit: 0..1]
    float Weight() const { return _weight; }
    /// The weight the rig eases to. [Limit: 0..1]
    float TargetWeight() const { return _targetWeight; }
    /// Asks for a weight (clamped to 0..1); reached at blendSpeed, or at once when it is 0.
    void SetWeight(float weight);
    /// Jumps to a weight at once (clamped to 0..1).
    void SetWeightImmediate(float weight);
    const std::vector<AimRigBone>& Bones() const { return _bones; }

    /// Eases the weight by deltaTime seconds and pulls the bones; the animation system calls it
    /// after all animators of the frame.
    void Apply(float deltaTime);

    void OnEnable() override;
    void OnDisable() override;
    void Reflect(Fields& f) override;

private:
    // Authored
    Ref<eng::Animator> _animator;  ///< The animator whose pose is overlaid; none: always applied.
    std::vector<AimRigBone> _bones;
    float _blendSpeed = 6;  ///< Weight change per second. [Limit: >= 0, 0 = instant] [Units: 1/s]

    float _weight = 0;
    float _targetWeight = 0;
};

}  // namespace eng
