// Picks one of several virtual cameras from an integer: the value of an animator's int parameter,
// or, without an animator, a value set from code. The camera mapped to the current value is enabled and the
// other mapped cameras are disabled, so the brain blends to it by the usual rules (its priority against every
// other live camera). An unmapped value selects the default camera, or none.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace eng {

class Animator;
class VirtualCamera;

struct StateCameraInstruction {
    int value = 0;  ///< The parameter value that selects the camera.
    Ref<VirtualCamera> camera;

    void Reflect(Fields& f);
};

class StateDrivenCamera final : public Component {
public:
    /// The animator whose int parameter drives the selection (nullptr: the value set from code).
    Animator* GetAnimator() const { return _animator.Get(); }
    void SetAnimator(Animator* animator);
    /// The int parameter read each rig step when an animator is set.
    const std::string& Parameter() const { return _parameter; }
    void SetParameter(std::string name) { _parameter = std::move(name); }
    /// The value used when no animator is set.
    void SetValue(int value) { _value = value; }
    /// The value the selection follows now.
    int Value() const;

    const std::vector<StateCameraInstruction>& Instructions() const { return _instructions; }
    /// Maps value to camera (replacing an earlier mapping of that value).
    void Map(int value, VirtualCamera& camera);
    VirtualCamera* DefaultCamera() const { return _defaultCamera.Get(); }
    void SetDefaultCamera(VirtualCamera* camera) { _defaultCamera.Reset(camera); }

    /// The camera the current value maps to (the default when unmapped), or nullptr.
    VirtualCamera* Selected() const;
    /// Enables the selected camera and disables the other mapped ones when the value changed (or
    /// always, when forced). Run by the CameraRigSystem before the cameras move.
    void UpdateSelection(bool force = false);

    void OnEnable() override;
    void OnDisable() override;
    /// "animator", "parameter", "value", "instructions" ({"value", "camera"}), "defaultCamera".
    void Reflect(Fields& f) override;

private:
    Ref<Animator> _animator;
    std::string _parameter;
    int _value = 0;
    std::vector<StateCameraInstruction> _instructions;
    Ref<VirtualCamera> _defaultCamera;

    bool _applied = false;
    int _appliedValue = 0;
};

}  // namespace eng
