// Plays a controller's state machine on this object and its children. Game code
// sets parameters by name (or by StringToHash id); every frame, after the
// Update hooks and tweens and before LateUpdate, the animation system advances
// each enabled animator by the frame time times Speed(), takes at most one
// transition, writes the animated local positions, rotations and scales
// (blending both states during a cross-fade), then fires the animation events
// passed in that step: each calls the bindable method of that name on every
// enabled component of this object (TypeRegistry::Method).
//
// The controller comes from the authored asset reference or from SetController.
// Disabling the animator freezes the pose and keeps the state; parameters and
// state survive a change to an override of the same state machine.
#pragma once

#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimatorController.h"
#include "engine/anim/RuntimeAnimatorController.h"
#include "engine/core/AssetRef.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace eng {

class AnimationClip;
class Curve;
struct AnimationEvent;

enum class AnimatorUpdateMode : int32_t {
    Normal = 0,        ///< Scaled game time.
    UnscaledTime = 1,  ///< Unscaled frame time (menus and cameras that run while the game is frozen).
};

struct AnimatorStateInfo {
    std::string name;  ///< Empty when nothing plays.
    int nameHash = 0;
    float normalizedTime = 0.0f;   ///< Runs completed plus the fraction of the current one (grows past 1).
    float length = 0.0f;           ///< Seconds of one run of the state's clip (1 for an empty state).
    float speed = 1.0f;            ///< The state's own speed.
    float speedMultiplier = 1.0f;  ///< The value of its speed parameter (1 without one).
    bool loop = false;
    bool IsName(std::string_view stateName) const { return name == stateName; }
};

class Animator : public Component {
public:
    /// The id of a parameter or state name, for the id overloads (32-bit FNV-1a).
    static int StringToHash(std::string_view name);

    // ---- Controller -----------------------------------------------------------------------------
    const RuntimeAnimatorController* Controller() const { return _controller.get(); }
    const std::shared_ptr<const RuntimeAnimatorController>& SharedController() const { return _controller; }
    /// Plays controller (nullptr: nothing). Parameters of the same name and type keep their values;
    /// with the same state machine (an override of it) the state and its time are kept too.
    void SetController(std::shared_ptr<const RuntimeAnimatorController> controller);

    // ---- Parameters (a missing name or a wrong type is warned about once and ignored) -----------
    bool HasParameter(std::string_view name) const;
    void SetFloat(std::string_view name, float value);
    void SetFloat(int id, float value);
    float GetFloat(std::string_view name) const;
    float GetFloat(int id) const;
    void SetInteger(std::string_view name, int value);
    void SetInteger(int id, int value);
    int GetInteger(std::string_view name) const;
    int GetInteger(int id) const;
    void SetBool(std::string_view name, bool value);
    void SetBool(int id, bool value);
    /// Also reads a trigger (set and not yet consumed).
    bool GetBool(std::string_view name) const;
    bool GetBool(int id) const;
    /// Stays set until a transition that tests it is taken, or ResetTrigger.
    void SetTrigger(std::string_view name);
    void SetTrigger(int id);
    void ResetTrigger(std::string_view name);
    void ResetTrigger(int id);

    // ---- Playback -------------------------------------------------------------------------------
    float Speed() const { return _speed; }
    /// Multiplies every state's speed; 0 holds the pose, negative plays backwards.
    void SetSpeed(float speed) { _speed = speed; }
    AnimatorUpdateMode UpdateMode() const { return _updateMode; }
    void SetUpdateMode(AnimatorUpdateMode mode) { _updateMode = mode; }

    AnimatorStateInfo GetCurrentStateInfo() const;
    /// The state being blended in; empty name when not in a transition.
    AnimatorStateInfo GetNextStateInfo() const;
    bool IsInTransition() const { return _inTransition; }
    bool HasState(std::string_view stateName) const;
    /// Jumps to a state at once (from the next step on), cancelling any transition.
    void Play(std::string_view stateName, float normalizedTime = 0.0f);
    /// Blends into a state over normalizedDuration of the current state's length.
    void CrossFade(std::string_view stateName, float normalizedDuration);
    /// Blends into a state over seconds.
    void CrossFadeInFixedTime(std::string_view stateName, float seconds);
    /// Reads the rest pose from the transforms as they are now and restarts the default state;
    /// parameters keep their values.
    void Rebind();

    /// Advances by deltaTime seconds of the animator's clock (before Speed()). The animation
    /// system calls this every frame; tools may call it directly.
    void Advance(float deltaTime);

    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void Reflect(Fields& f) override;

private:
    struct ParameterValue {
        float f = 0.0f;
        int i = 0;
        bool b = false;
    };
    struct Playback {
        int state = -1;
        std::shared_ptr<const AnimationClip> clip;  ///< After override resolution.
        int binding = -1;                           ///< Index into _clipBindings.
        double time = 0.0;                          ///< Seconds into the state, unwrapped.
        bool fresh = true;  ///< Not yet advanced: events at its start time still fire.
    };
    struct BoundTransform {
        std::string path;
        Ref<eng::Transform> transform;
        Vector3 restPosition, restEuler, restScale;
        Quaternion restRotation;
        bool position = false, rotation = false, scale = false;  ///< Channels some clip animates.
    };
    struct CurveBinding {
        int bound;
        int channel;  ///< ClipProperty as 0..8.
        const Curve* curve;
    };
    struct ClipBinding {
        std::shared_ptr<const AnimationClip> clip;
        std::vector<CurveBinding> curves;
    };
    struct Pose {
        Vector3 position, euler, scale;
        bool eulerSet = false;
    };
    struct PendingEvent {
        std::shared_ptr<const AnimationClip> clip;
        size_t index;
    };

    const AnimatorController* Machine() const;
    /// The parameter's index, or -1 after a warning. readsTriggers: a trigger passes for a bool.
    int ParameterIndex(std::string_view name, int id, AnimatorParameterType type, const char* operation,
                       bool readsTriggers = false) const;
    void Warn(const std::string& key, const std::string& text) const;
    void ResetParameters(const AnimatorController* previous,
                         const std::vector<ParameterValue>& previousValues);

    void EnsureBound();
    void BindClips();
    int BindClip(const std::shared_ptr<const AnimationClip>& clip);
    void RefreshClips();
    Playback Enter(int state, float normalizedTime) const;
    double Length(const Playback& p) const;
    bool Loops(const Playback& p) const;
    float StateSpeed(const Playback& p) const;
    void Step(Playback& p, double deltaTime, double& previousNormalized, double& normalized);
    void CollectEvents(const Playback& p, double from, double to, bool fresh);
    void CheckTransitions(double previousNormalized, double normalized, bool fresh);
    bool ConditionsHold(const AnimatorTransition& t) const;
    void StartTransition(int state, float duration, bool fixedDuration, float offset);
    void Sample(const Playback& p, std::vector<Pose>& pose) const;
    void ApplyPose();
    void DispatchEvents();
    void Fire(const AnimationEvent& event, const AnimationClip& clip);
    AnimatorStateInfo Info(const Playback& p) const;

    // Authored
    AssetRef<RuntimeAnimatorController> _controllerAsset;
    float _speed = 1.0f;
    AnimatorUpdateMode _updateMode = AnimatorUpdateMode::Normal;

    std::shared_ptr<const RuntimeAnimatorController> _controller;
    std::vector<ParameterValue> _parameters;
    uint64_t _revision = 0;
    bool _bound = false;
    std::vector<BoundTransform> _boundTransforms;
    std::vector<ClipBinding> _clipBindings;
    Playback _current, _next;
    bool _inTransition = false;
    double _transitionProgress = 0.0;  ///< Seconds, or normalised time of the source.
    double _transitionDuration = 0.0;
    bool _transitionFixed = true;
    std::vector<Pose> _poseA, _poseB;
    std::vector<PendingEvent> _pending;
    mutable std::set<std::string> _warned;  ///< Warnings given by this animator.
};

}  // namespace eng
