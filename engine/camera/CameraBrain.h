// Sits on the main camera and drives it from the virtual cameras: each rig step it takes the live
// virtual camera of highest priority (a tie goes to the one that went live last) and, when that
// changes, blends position, rotation and lens from the old view to the new one over the default
// blend or a custom blend for the pair. It writes its object's Transform and the Camera beside it.
//
// The frame a new camera goes live still shows the old view; each later step advances the blend by
// the brain's delta (scaled game time unless IgnoreTimeScale is set). A change during a blend
// starts from the view shown at that moment.
#pragma once

#include <vector>

#include "engine/camera/CameraBlend.h"
#include "engine/camera/CameraState.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace eng {

class VirtualCamera;

class CameraBrain final : public Component {
public:
    const CameraBlendDefinition& DefaultBlend() const { return _defaultBlend; }
    void SetDefaultBlend(const CameraBlendDefinition& blend) { _defaultBlend = blend; }
    const std::vector<CustomCameraBlend>& CustomBlends() const { return _customBlends; }
    void SetCustomBlends(std::vector<CustomCameraBlend> blends) { _customBlends = std::move(blends); }
    /// True: blends and damping run on unscaled time, so they go on at time scale 0.
    bool IgnoreTimeScale() const { return _ignoreTimeScale; }
    void SetIgnoreTimeScale(bool ignore) { _ignoreTimeScale = ignore; }

    /// The camera the view is on or blending to; nullptr before any camera went live.
    VirtualCamera* ActiveVirtualCamera() const { return _active.Get(); }
    bool IsBlending() const { return _blending; }
    /// Weight of the incoming camera in the running blend (1 when not blending).
    float BlendWeight() const { return _blending ? _blend.Weight(_blendElapsed) : 1.0f; }
    /// What the brain last wrote.
    const CameraState& Output() const { return _output; }
    /// Seconds the brain's clock moved this frame.
    float DeltaTime() const;

    /// One rig step: choose, blend and write the camera. Run by the CameraRigSystem.
    void UpdateBrain(VirtualCamera* best, float dt);

    void OnEnable() override;
    void OnDisable() override;
    /// "defaultBlend" ({"style", "time"}), "customBlends" ({"from", "to", "style", "time"}),
    /// "ignoreTimeScale".
    void Reflect(Fields& f) override;

private:
    void StartBlend(VirtualCamera* from, VirtualCamera& to);
    void Write(const CameraState& state);

    CameraBlendDefinition _defaultBlend;
    std::vector<CustomCameraBlend> _customBlends;
    bool _ignoreTimeScale = false;

    Ref<VirtualCamera> _active;
    bool _hasOutput = false;
    CameraState _output;

    bool _blending = false;
    CameraBlendDefinition _blend;
    float _blendElapsed = 0.0f;     ///< Seconds into the running blend.
    Ref<VirtualCamera> _blendFrom;  ///< Followed while it stays live; else _blendFromState holds.
    CameraState _blendFromState;
};

}  // namespace eng
