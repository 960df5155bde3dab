/*
 * Switches virtual cameras on and off to follow an integer. The value comes from the animator or
 * the stored number, is looked up in the instruction list, and the resulting camera is enabled
 * after the others are disabled. The last applied value is remembered, so an unchanged value costs
 * no further switching.
 */
#include "engine/camera/StateDrivenCamera.h"

#include "engine/anim/Animator.h"
#include "engine/camera/CameraRigSystem.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/core/Engine.h"
#include "engine/core/Fields.h"

namespace eng {

void StateCameraInstruction::Reflect(Fields& f) {
    f("value", value);
    f("camera", camera);
}

void StateDrivenCamera::SetAnimator(Animator* animator) {
    _animator.Reset(animator);
}

int StateDrivenCamera::Value() const {
    const Animator* animator = _animator.Get();
    // An animator without a parameter name also falls back to the stored value.
    return animator && !_parameter.empty() ? animator->GetInteger(_parameter) : _value;
}

void StateDrivenCamera::Map(int value, VirtualCamera& camera) {
    for (StateCameraInstruction& instruction : _instructions) {
        if (instruction.value == value) {
            instruction.camera.Reset(&camera);
            // The value itself may not have changed, so the flag is cleared to make the next
            // update apply the new mapping.
            _applied = false;
            return;
        }
    }
    _instructions.push_back({value, Ref<VirtualCamera>(&camera)});
    _applied = false;
}

VirtualCamera* StateDrivenCamera::Selected() const {
    const int value = Value();
    for (const StateCameraInstruction& instruction : _instructions) {
        // The first match decides, even if its camera reference is null; the default serves
        // unmapped values.
        if (instruction.value == value) return instruction.camera.Get();
    }
    return _defaultCamera.Get();
}

void StateDrivenCamera::UpdateSelection(bool force) {
    const int value = Value();
    if (!force && _applied && value == _appliedValue) return;
    _applied = true;
    _appliedValue = value;
    VirtualCamera* selected = Selected();
    // Sparing the selected camera matters when it is mapped to several values or is also the
    // default: it stays enabled without a restart.
    auto release = [selected](VirtualCamera* camera) {
        if (camera && camera != selected && camera->Enabled()) camera->SetEnabled(false);
    };
    for (const StateCameraInstruction& instruction : _instructions)
        release(instruction.camera.Get());
    release(_defaultCamera.Get());
    if (selected && !selected->Enabled()) selected->SetEnabled(true);
}

void StateDrivenCamera::OnEnable() {
    CameraRigSystem::Join(*this);
    // Forced, so the selection is applied again even if the value equals the one applied before
    // disabling.
    UpdateSelection(true);
}

void StateDrivenCamera::OnDisable() {
    CameraRigSystem::Leave(*this);
}

void StateDrivenCamera::Reflect(Fields& f) {
    f("animator", _animator);
    f("parameter", _parameter);
    f("value", _value);
    f("instructions", _instructions);
    f("defaultCamera", _defaultCamera);
}

}  // namespace eng
