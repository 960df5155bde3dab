/*
 * Computes a virtual camera's pose step by step: follow first, then aim from the new position,
 * then shake. The Transform holds the unshaken pose and serves as the starting point for the next
 * step's damping, while the finished result is kept apart for State(). Enabling clears the history
 * before joining the rig, so the first step lands on the goal without damping.
 */
#include "engine/camera/VirtualCamera.h"

#include <algorithm>
#include <cmath>

#include "engine/camera/CameraRigSystem.h"
#include "engine/camera/TargetGroup.h"
#include "engine/core/Engine.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/math/Mathf.h"

namespace eng {
namespace {

// ln(100): after `damping` seconds 99% of the remaining way has been covered.
constexpr float kDampingLog = 4.60517019f;

// Share of the remaining way covered in dt for a damping time.
float DampShare(float damping, float dt) {
    // Zero damping means the whole way at once, and returning here also avoids dividing by zero
    // below.
    if (damping <= 0.0f || dt <= 0.0f) return 1.0f;
    // The exponential makes the result independent of how time is sliced: with damping 1, a step
    // of 0.5 s covers 90%, and a second one covers 90% of the rest, 99% together, the same as one
    // step of 1 s.
    return 1.0f - std::exp(-kDampingLog * dt / damping);
}

}  // namespace

void VirtualCamera::SetLens(const LensSettings& lens) {
    _lens = lens;
}

void VirtualCamera::SetLookAtScreenY(float viewportY) {
    _lookAtScreenY = std::clamp(viewportY, 0.0f, 1.0f);
}

void VirtualCamera::SetFieldOfView(float degrees) {
    _lens.fieldOfView = degrees;
}

LensSettings VirtualCamera::UsableLens() const {
    LensSettings lens;
    lens.fieldOfView = _clampLog.Clamp(*this, "lens.fieldOfView", _lens.fieldOfView, 1.0f, 179.0f);
    lens.nearClipPlane = _clampLog.AtLeast(*this, "lens.nearClipPlane", _lens.nearClipPlane, 1e-4f);
    // The far limit builds on the near plane already clamped, so far stays beyond near: a near
    // plane of 0.3 allows no far plane below 0.3003.
    lens.farClipPlane =
        _clampLog.AtLeast(*this, "lens.farClipPlane", _lens.farClipPlane, lens.nearClipPlane * 1.001f);
    return lens;
}

CameraState VirtualCamera::State() const {
    // Enabling clears this flag, so until the next step the pose comes from the Transform rather
    // than from an old result.
    if (_hasState) return _state;
    CameraState state;
    state.position = Transform().Position();
    state.rotation = Transform().Rotation();
    state.lens = UsableLens();
    return state;
}

Quaternion VirtualCamera::FollowFrame(const eng::Transform& target) const {
    switch (_followSpace) {
        case FollowSpace::Target:
            return target.Rotation();
        case FollowSpace::TargetYaw: {
            Vector3 forward = target.Forward();
            forward.y = 0.0f;
            // A target facing straight up or down leaves almost no horizontal heading, so world
            // axes are used instead.
            return forward.SqrMagnitude() > 1e-8f ? Quaternion::LookRotation(forward)
                                                  : Quaternion::Identity();
        }
        case FollowSpace::World:
            break;
    }
    return Quaternion::Identity();
}

void VirtualCamera::UpdateCamera(float dt) {
    // Without an earlier step, or with no time passed, there is nothing to damp from and the goal
    // is taken directly.
    const bool damp = _hasPrevious && dt > 0.0f;
    eng::Transform& self = Transform();
    Vector3 position = self.Position();
    Quaternion rotation = self.Rotation();

    if (const eng::Transform* follow = _follow.Get()) {
        const Quaternion frame = FollowFrame(*follow);
        const Vector3 goal = TargetGroup::PositionOf(*follow) + frame * _followOffset;
        if (damp) {
            // Damp each axis of the follow space on its own.
            Vector3 local = Quaternion::Inverse(frame) * (goal - position);
            // A gap of 10 on this axis with damping 1 and dt 0.5 shrinks to 1, since 90% of it is
            // covered.
            local.x *= DampShare(_damping.x, dt);
            local.y *= DampShare(_damping.y, dt);
            local.z *= DampShare(_damping.z, dt);
            position = position + frame * local;
        } else {
            position = goal;
        }
    }

    if (const eng::Transform* lookAt = _lookAt.Get()) {
        // Measured from the position just computed, so the aim matches where the camera sits after
        // this step's follow.
        const Vector3 direction = TargetGroup::PositionOf(*lookAt) - position;
        // With the target almost at the camera there is no usable direction, and the current
        // rotation is kept.
        if (direction.SqrMagnitude() > 1e-8f) {
            Quaternion goal = Quaternion::LookRotation(direction);
            if (_lookAtScreenY != 0.5f) {
                // Pitching down by this angle puts the target at that height of the view.
                const float halfHeight = std::tan(_lens.fieldOfView * 0.5f * Mathf::Deg2Rad);
                // With a 90 degree field of view halfHeight is 1, so a screen height of 0.75 gives
                // atan(0.5), about 26.6 degrees.
                const float pitch = std::atan((_lookAtScreenY - 0.5f) * 2.0f * halfHeight) * Mathf::Rad2Deg;
                // Multiplying on the right pitches about the camera's own right axis, not the
                // world's.
                goal = goal * Quaternion::Euler(pitch, 0.0f, 0.0f);
            }
            rotation = damp ? Quaternion::Slerp(rotation, goal, DampShare(_lookAtDamping, dt)) : goal;
        }
    }

    // With neither target set the Transform isn't written, so a pose set from outside stands.
    if (_follow || _lookAt) self.SetPositionAndRotation(position, rotation);

    _state.position = position;
    _state.rotation = rotation;
    _state.lens = UsableLens();
    // Adding up scaled time, rather than multiplying total time by the gain, lets the gain change
    // without a jump in the noise.
    if (dt > 0.0f) _noiseTime += dt * _clampLog.AtLeast(*this, "frequencyGain", _frequencyGain, 0.0f);
    if (_amplitudeGain != 0.0f && !_noise.Empty()) {
        const Vector3 offset = _noise.PositionAt(_noiseSeed, _noiseTime) * _amplitudeGain;
        const Vector3 euler = _noise.RotationAt(_noiseSeed, _noiseTime) * _amplitudeGain;
        // The offset is in camera space, so the unshaken rotation turns it into world axes.
        _state.position = position + rotation * offset;
        _state.rotation = rotation * Quaternion::Euler(euler);
    }
    _hasPrevious = true;
    _hasState = true;
}

void VirtualCamera::OnEnable() {
    _hasPrevious = false;
    _hasState = false;
    // Joining gives the camera a new activation serial and moves it to the end of the rig's list,
    // which is what wins priority ties.
    CameraRigSystem::Join(*this);
}

void VirtualCamera::OnDisable() {
    CameraRigSystem::Leave(*this);
}

void VirtualCamera::Reflect(Fields& f) {
    f("priority", _priority);
    f("follow", _follow);
    f("lookAt", _lookAt);
    f("followOffset", _followOffset);
    f("followSpace", _followSpace);
    f("damping", _damping);
    f("lookAtDamping", _lookAtDamping);
    f("lookAtScreenY", _lookAtScreenY);
    f("lens", _lens);
    f("noise", _noise);
    f("amplitudeGain", _amplitudeGain);
    f("frequencyGain", _frequencyGain);
    f("noiseSeed", _noiseSeed);
}

}  // namespace eng
