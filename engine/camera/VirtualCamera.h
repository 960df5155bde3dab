// A camera the rig can put the real camera at: where it sits (following a target at an offset,
// with damping per axis), where it looks (at a target, with damping), its lens and a Perlin-noise
// shake. It is live while it is active and enabled; the brain on the main camera takes the live
// one of highest priority. Follow and look-at targets may carry a TargetGroup, which stands for
// the weighted centre of its members.
//
// Each rig step the camera writes its unshaken pose into its own Transform; the shake is laid on
// top in State() only, so it never accumulates.
#pragma once

#include <cstdint>

#include "engine/camera/CameraState.h"
#include "engine/camera/LensSettings.h"
#include "engine/camera/NoiseSettings.h"
#include "engine/core/ClampLog.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

namespace eng {

/// The frame the follow offset and the position damping are expressed in.
enum class FollowSpace : int {
    World = 0,      ///< World axes.
    Target = 1,     ///< The follow target's own axes (the offset turns with it).
    TargetYaw = 2,  ///< The target's heading only, world up kept.
};

class VirtualCamera final : public Component {
public:
    // ---- Selection -------------------------------------------------------------------------------
    int Priority() const { return _priority; }
    void SetPriority(int priority) { _priority = priority; }
    /// Live: active in the hierarchy and enabled.
    bool IsLive() const { return IsActiveAndEnabled(); }
    /// Grows each time any virtual camera goes live; the latest wins a tie of priorities.
    std::uint64_t ActivationSerial() const { return _activationSerial; }

    // ---- Body: where the camera sits -------------------------------------------------------------
    eng::Transform* Follow() const { return _follow.Get(); }
    void SetFollow(eng::Transform* target) { _follow.Reset(target); }
    const Vector3& FollowOffset() const { return _followOffset; }
    void SetFollowOffset(const Vector3& offset) { _followOffset = offset; }
    FollowSpace GetFollowSpace() const { return _followSpace; }
    void SetFollowSpace(FollowSpace space) { _followSpace = space; }
    /// Time to cover 99% of the way to the goal, per axis of the follow space; 0 (or less) is
    /// rigid. [Limit: >= 0] [Units: s]
    const Vector3& Damping() const { return _damping; }
    void SetDamping(const Vector3& seconds) { _damping = seconds; }

    // ---- Aim: where it looks ---------------------------------------------------------------------
    eng::Transform* LookAt() const { return _lookAt.Get(); }
    void SetLookAt(eng::Transform* target) { _lookAt.Reset(target); }
    /// Time to turn 99% of the way to the target; 0 (or less) is rigid. [Limit: >= 0] [Units: s]
    float LookAtDamping() const { return _lookAtDamping; }
    void SetLookAtDamping(float seconds) { _lookAtDamping = seconds; }
    /// Viewport height at which the look-at target is framed: 0 bottom, 0.5 centre, 1 top. Lets a
    /// view leave room for what covers part of the screen. [Limit: 0..1]
    float LookAtScreenY() const { return _lookAtScreenY; }
    void SetLookAtScreenY(float viewportY);

    // ---- Lens ------------------------------------------------------------------------------------
    // A lens value outside its limits (see LensSettings) is clamped where the camera state is made,
    // with one warning per camera and field; Lens() returns what was given.
    const LensSettings& Lens() const { return _lens; }
    void SetLens(const LensSettings& lens);
    /// Vertical field of view. [Limit: 1..179] [Units: degrees]
    void SetFieldOfView(float degrees);

    // ---- Noise -----------------------------------------------------------------------------------
    const NoiseSettings& Noise() const { return _noise; }
    void SetNoise(NoiseSettings noise) { _noise = std::move(noise); }
    /// Multiplies every octave's amplitude; 0 switches the shake off. [Units: times]
    float AmplitudeGain() const { return _amplitudeGain; }
    void SetAmplitudeGain(float gain) { _amplitudeGain = gain; }
    /// Multiplies every octave's frequency; a negative gain is clamped where it is used, with one
    /// warning. [Limit: >= 0] [Units: times]
    float FrequencyGain() const { return _frequencyGain; }
    void SetFrequencyGain(float gain) { _frequencyGain = gain; }
    /// Picks the noise pattern; the same seed shakes the same way.
    std::uint32_t NoiseSeed() const { return _noiseSeed; }
    void SetNoiseSeed(std::uint32_t seed) { _noiseSeed = seed; }

    // ---- Result ----------------------------------------------------------------------------------
    /// The pose (shake included) and lens of the last rig step; the Transform's pose before one.
    CameraState State() const;
    /// Forgets the damping history: the next step goes straight to the goal (after a teleport).
    void SnapNextStep() { _hasPrevious = false; }
    /// One rig step over dt seconds (the brain's clock). Called by the CameraRigSystem.
    void UpdateCamera(float dt);

    void OnEnable() override;
    void OnDisable() override;
    /// "priority", "follow", "lookAt", "followOffset", "followSpace", "damping", "lookAtDamping",
    /// "lookAtScreenY", "lens", "noise", "amplitudeGain", "frequencyGain", "noiseSeed".
    void Reflect(Fields& f) override;

private:
    friend class CameraRigSystem;

    Quaternion FollowFrame(const eng::Transform& target) const;
    LensSettings UsableLens() const;  // the lens inside its limits

    int _priority = 10;
    Ref<eng::Transform> _follow;
    Ref<eng::Transform> _lookAt;
    Vector3 _followOffset{0.0f, 0.0f, -10.0f};
    FollowSpace _followSpace = FollowSpace::World;
    Vector3 _damping{1.0f, 1.0f, 1.0f};  ///< Seconds per axis. [Limit: >= 0]
    float _lookAtDamping = 0.0f;         ///< Seconds. [Limit: >= 0]
    float _lookAtScreenY = 0.5f;         ///< Viewport units. [Limit: 0..1]
    LensSettings _lens;
    NoiseSettings _noise;
    float _amplitudeGain = 1.0f;
    float _frequencyGain = 1.0f;
    mutable ClampLog _clampLog;  // what was reported of the lens and gains
    std::uint32_t _noiseSeed = 0;

    std::uint64_t _activationSerial = 0;
    bool _hasPrevious = false;
    bool _hasState = false;
    float _noiseTime = 0.0f;  ///< Seconds of noise played, scaled by the frequency gain.
    CameraState _state;
};

}  // namespace eng
