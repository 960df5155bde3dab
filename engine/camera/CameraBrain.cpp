/*
 * Moves the main camera to the chosen virtual camera's state, directly or through a blend.
 * UpdateBrain is the step: it notices a change of camera, lets StartBlend set up the mix, and
 * sends the result through Write, which also records it as the output. That record is the starting
 * view of the next blend, so writing the view by another route would make a later blend jump.
 */
#include "engine/camera/CameraBrain.h"

#include "engine/camera/CameraRigSystem.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/core/Engine.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"

namespace eng {

float CameraBrain::DeltaTime() const {
    return _ignoreTimeScale ? Time::UnscaledDeltaTime() : Time::DeltaTime();
}

void CameraBrain::StartBlend(VirtualCamera* from, VirtualCamera& to) {
    const std::string& fromName = from ? from->GameObject().Name() : std::string();
    const CameraBlendDefinition blend =
        FindCameraBlend(_customBlends, fromName, to.GameObject().Name(), _defaultBlend);
    if (blend.IsCut()) {
        _blending = false;
        return;
    }
    // Blend from what is on screen now; follow the old camera only while it stays live and the
    // view is not already a mix.
    _blendFromState = _output;
    // Reads _blending before it is set below: here it still tells whether the change interrupts an
    // earlier blend.
    _blendFrom.Reset(!_blending && from && from->IsLive() ? from : nullptr);
    _blend = blend;
    _blendElapsed = 0.0f;
    _blending = true;
}

void CameraBrain::UpdateBrain(VirtualCamera* best, float dt) {
    VirtualCamera* previous = _active.Get();
    if (best != previous) {
        // Without an earlier output there is no view to blend from, so the first camera is taken
        // at once.
        if (best && _hasOutput) {
            StartBlend(previous, *best);
        } else {
            _blending = false;
        }
        _active.Reset(best);
    } else if (_blending && dt > 0.0f) {
        _blendElapsed += dt;
    }

    if (!best) {
        // Nothing live: the view stays where it was.
        _blending = false;
        return;
    }

    const CameraState target = best->State();
    if (!_blending) {
        Write(target);
        return;
    }
    if (VirtualCamera* from = _blendFrom.Get(); from && from->IsLive()) {
        _blendFromState = from->State();
    } else {
        // Once the old camera stops being live it is dropped for the rest of the blend, and its
        // last state stays as the fixed starting point.
        _blendFrom.Reset();
    }
    // The target is written exactly on the final step, and the next step skips the blend
    // altogether.
    if (_blendElapsed >= _blend.time) {
        _blending = false;
        Write(target);
        return;
    }
    Write(CameraState::Lerp(_blendFromState, target, _blend.Weight(_blendElapsed)));
}

void CameraBrain::Write(const CameraState& state) {
    _output = state;
    _hasOutput = true;
    Transform().SetPositionAndRotation(state.position, state.rotation);
    // The Camera is optional; without one only the Transform moves.
    if (Camera* camera = GameObject().GetComponent<Camera>()) {
        camera->SetFieldOfView(state.lens.fieldOfView);
        camera->SetClipPlanes(state.lens.nearClipPlane, state.lens.farClipPlane);
    }
}

void CameraBrain::OnEnable() {
    // Forgetting the output and the active camera makes the first step after enabling jump to its
    // camera instead of blending from a stale view.
    _hasOutput = false;
    _blending = false;
    _active.Reset();
    CameraRigSystem::Join(*this);
}

void CameraBrain::OnDisable() {
    CameraRigSystem::Leave(*this);
}

void CameraBrain::Reflect(Fields& f) {
    f("defaultBlend", _defaultBlend);
    f("customBlends", _customBlends);
    f("ignoreTimeScale", _ignoreTimeScale);
}

}  // namespace eng
