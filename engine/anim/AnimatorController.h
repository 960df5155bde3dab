// A state machine of animation states: parameters (float, int, bool, trigger)
// that game code sets, states that play a clip, and transitions between them on
// conditions over the parameters, after an exit time, blended over a duration.
// One layer. Built by AnimatorLoader from JSON, or in code; read-only while
// animators play it.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/RuntimeAnimatorController.h"

namespace eng {

enum class AnimatorParameterType : int32_t { Float = 0, Int = 1, Bool = 2, Trigger = 3 };

struct AnimatorParameter {
    std::string name;
    int hash = 0;  ///< Animator::StringToHash(name).
    AnimatorParameterType type = AnimatorParameterType::Float;
    float defaultFloat = 0.0f;
    int defaultInt = 0;
    bool defaultBool = false;  ///< Bool and trigger.
};

enum class AnimatorConditionMode : int32_t {
    If = 0,         ///< Bool is true, trigger is set.
    IfNot = 1,      ///< Bool is false.
    Greater = 2,    ///< Float or int above threshold.
    Less = 3,       ///< Float or int below threshold.
    Equals = 4,     ///< Int equals threshold.
    NotEquals = 5,  ///< Int differs from threshold.
};

struct AnimatorCondition {
    int parameter = 0;  ///< Index into Parameters().
    AnimatorConditionMode mode = AnimatorConditionMode::If;
    float threshold = 0.0f;
};

/// Whether a state loops its clip.
enum class StateLoop : int32_t { FromClip = 0, Loop = 1, Once = 2 };

struct AnimatorState {
    std::string name;
    int hash = 0;                               ///< Animator::StringToHash(name).
    std::shared_ptr<const AnimationClip> clip;  ///< None: an empty state, timed as one second.
    float speed = 1.0f;                         ///< Playback rate of the clip.
    int speedParameter = -1;                    ///< Float parameter multiplying speed, or -1.
    StateLoop loop = StateLoop::FromClip;
};

struct AnimatorTransition {
    static constexpr int AnyState = -1;

    int from = AnyState;  ///< State index, or AnyState (checked first, from whatever state plays).
    int to = 0;           ///< State index.
    std::vector<AnimatorCondition> conditions;  ///< All must hold. Triggers used are reset when taken.
    bool hasExitTime = false;
    /// Normalised time of the source state: below 1 it is passed once in every loop; from 1 on it
    /// is reached once.
    float exitTime = 1.0f;
    float duration = 0.0f;             ///< Blend length. [Limit: >= 0]
    bool fixedDuration = true;         ///< duration in seconds; false: in normalised time of the source.
    float offset = 0.0f;               ///< Normalised time the destination starts at.
    bool canTransitionToSelf = false;  ///< Any-state only: may restart the state already playing.
};

class AnimatorController final : public RuntimeAnimatorController {
public:
    explicit AnimatorController(std::string name);

    // ---- Building (each logs and refuses what would make the machine inconsistent) ----------
    /// Index of the new parameter, or -1 when the name is taken.
    int AddParameter(AnimatorParameter parameter);
    /// Index of the new state, or -1 when the name is taken.
    int AddState(AnimatorState state);
    /// False when it names a missing state or parameter.
    bool AddTransition(AnimatorTransition transition);
    void SetDefaultState(int state);
    /// A clip owned by this controller (its inline clips), found by FindClip.
    void AddClip(std::shared_ptr<const AnimationClip> clip);

    // ---- Queries --------------------------------------------------------------------------------
    const std::vector<AnimatorParameter>& Parameters() const { return _parameters; }
    const std::vector<AnimatorState>& States() const { return _states; }
    const std::vector<AnimatorTransition>& Transitions() const { return _transitions; }
    /// -1 when there are no states.
    int DefaultState() const { return _states.empty() ? -1 : _defaultState; }
    int FindParameter(std::string_view name) const;
    int FindParameter(int hash) const;
    int FindState(std::string_view name) const;
    int FindState(int hash) const;
    std::shared_ptr<const AnimationClip> FindClip(std::string_view name) const;
    const std::vector<std::shared_ptr<const AnimationClip>>& Clips() const { return _clips; }

    // ---- RuntimeAnimatorController --------------------------------------------------------------
    const std::string& Name() const override { return _name; }
    const AnimatorController& StateMachine() const override { return *this; }
    std::shared_ptr<const AnimationClip> ResolveClip(
        const std::shared_ptr<const AnimationClip>& original) const override {
        return original;
    }
    uint64_t Revision() const override { return 0; }

private:
    std::string _name;
    std::vector<AnimatorParameter> _parameters;
    std::vector<AnimatorState> _states;
    std::vector<AnimatorTransition> _transitions;
    std::vector<std::shared_ptr<const AnimationClip>> _clips;
    std::map<std::string, int, std::less<>> _parameterByName;
    std::map<int, int> _parameterByHash;
    std::map<std::string, int, std::less<>> _stateByName;
    std::map<int, int> _stateByHash;
    int _defaultState = 0;
};

}  // namespace eng
