/*
 * Measures the owner's displacement in each LateUpdate and derives the direction blend and the
 * moving flag from it. While he moves, the blend comes from that frame alone; when he stands
 * still, the last blend is damped towards zero, so _targetVal carries state between frames. The
 * length of the step affects only the flag, not the blend.
 */
#include "game/actors/bridges/ActorMovingDirectionToAnimator.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Fields.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "game/actors/Actor.h"

namespace game {
namespace {

// Spherical interpolation of two unit vectors (the blend's side and ahead are always a right angle
// apart, so the arc is well defined).
eng::Vector3 SlerpUnit(const eng::Vector3& a, const eng::Vector3& b, float t) {
    // Rounding can push the dot product slightly past 1, where acos would give NaN.
    const float cosTheta = std::clamp(eng::Vector3::Dot(a, b), -1.0f, 1.0f);
    const float theta = std::acos(cosTheta);
    // Nearly equal vectors have a sine close to zero, which the next step divides by.
    if (theta < 1e-4f) return a;
    const float s = std::sin(theta);
    return a * (std::sin((1 - t) * theta) / s) + b * (std::sin(t * theta) / s);
}

}  // namespace

eng::Vector3 ActorMovingDirectionToAnimator::LocalBlend(const eng::Vector3& facing,
                                                        const eng::Vector3& direction) {
    const float d = eng::Vector3::Dot(facing, direction);
    const eng::Vector3 side =
        eng::Vector3::Cross(facing, direction).y > 0 ? eng::Vector3::Right() : eng::Vector3::Left();
    const eng::Vector3 towards = d > 0 ? eng::Vector3::Forward() : eng::Vector3::Back();
    // Facing (0,0,1) and moving (0.6,0,0.8) gives d = 0.8 and the right side, so the blend lies 72
    // of 90 degrees towards ahead: about x 0.31, z 0.95.
    return SlerpUnit(side, towards, std::min(1.0f, std::abs(d)));
}

void ActorMovingDirectionToAnimator::FollowOwner(Actor&, eng::SubscriptionGroup&) {
    // Read every frame in LateUpdate; nothing to subscribe.
}

void ActorMovingDirectionToAnimator::LateUpdate() {
    Actor* owner = Owner();
    if (!owner) return;
    const eng::Vector3 offset = owner->FrameOffset();
    const float length = offset.Magnitude();
    eng::Vector3 v;
    // Also keeps the division by length away from zero.
    if (length > 0) {
        v = LocalBlend(owner->Transform().Forward(), offset / length);
    } else {
        v = eng::Vector3::SmoothDamp(_targetVal, eng::Vector3::Zero(), _smoothVel, _releaseSmoothTime,
                                     eng::Time::DeltaTime());
    }
    _targetVal = v;
    SetFloat(_xKeyName, v.x);
    SetFloat(_yKeyName, v.z);
    SetBool(_keyName, length > _magnitudeToEnableMoving);
}

void ActorMovingDirectionToAnimator::Reflect(eng::Fields& f) {
    ActorParamsToAnimator::Reflect(f);
    f("_xKeyName", _xKeyName);
    f("_yKeyName", _yKeyName);
    f("_releaseSmoothTime", _releaseSmoothTime);
    f("_magnitudeToEnableMoving", _magnitudeToEnableMoving);
}

}  // namespace game
