// The Animator component: parameters, the state machine with its transitions and cross-fades,
// the sampled pose written to bone transforms, and animation events.
//
// Index of this file:
// - Controller: setting it and building the runtime state
// - Parameters: setters and getters by name and by hash
// - Binding: clip curves to bone transforms
// - State machine: advancing, transitions, Play and CrossFade, state info
// - Pose: sampling and blending onto the bones
// - Events: collected while advancing, fired on the animator's object
// - Hooks: create, enable, disable
#include "engine/anim/Animator.h"

#include <algorithm>
#include <cmath>
#include <typeindex>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/AnimationSystem.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/Engine.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/math/Mathf.h"

namespace eng {
namespace {

// A clip far shorter than a frame at a high speed would fire its events thousands of times in one
// step; beyond this many runs per step the earlier runs are skipped.
constexpr int64_t kMaxRunsPerStep = 1000;

const char* ParameterTypeName(AnimatorParameterType type) {
    switch (type) {
        case AnimatorParameterType::Float:
            return "float";
        case AnimatorParameterType::Int:
            return "int";
        case AnimatorParameterType::Bool:
            return "bool";
        case AnimatorParameterType::Trigger:
            return "trigger";
    }
    return "?";
}

}  // namespace

// 32-bit FNV-1a over the bytes of the name, so case matters. The cast to uint8_t keeps bytes above
// 127 from being sign-extended into the upper bits. The result may be negative, so a negative id
// is a valid one.
int Animator::StringToHash(std::string_view name) {
    uint32_t hash = 2166136261u;
    for (const char c : name) {
        hash ^= static_cast<uint8_t>(c);
        hash *= 16777619u;
    }
    return static_cast<int>(hash);
}

// ---- Controller ----------------------------------------------------------------------------------

const AnimatorController* Animator::Machine() const {
    return _controller ? &_controller->StateMachine() : nullptr;
}

// Parameter values survive the change where name and type match. Playback survives only when the
// new controller runs the same state machine and the animator is already bound; otherwise the next
// EnsureBound starts in the default state.
void Animator::SetController(std::shared_ptr<const RuntimeAnimatorController> controller) {
    const AnimatorController* previous = Machine();
    // A copy, because ResetParameters clears _parameters before it reads the old values.
    const std::vector<ParameterValue> previousValues = _parameters;
    _controller = std::move(controller);
    const AnimatorController* machine = Machine();
    ResetParameters(previous, previousValues);
    if (machine && machine == previous && _bound) {
        // An override of the same state machine: same states, other clips.
        BindClips();
        // Must follow BindClips, which has rebuilt the list that the playbacks' binding indices
        // point into.
        RefreshClips();
        return;
    }
    _bound = false;
    _inTransition = false;
    _current = {};
    _next = {};
    _revision = _controller ? _controller->Revision() : 0;
}

// Keeps _parameters parallel to the machine's parameter list, the index that conditions and speed
// parameters use. A float "Speed" at 2.5 stays 2.5 if the new machine also has a float "Speed"; if
// it is an int there, it gets the new default.
void Animator::ResetParameters(const AnimatorController* previous,
                               const std::vector<ParameterValue>& previousValues) {
    const AnimatorController* machine = Machine();
    _parameters.clear();
    if (!machine) return;
    for (const AnimatorParameter& p : machine->Parameters()) {
        ParameterValue value{p.defaultFloat, p.defaultInt, p.defaultBool};
        if (previous) {
            const int old = previous->FindParameter(p.name);
            if (old >= 0 && previous->Parameters()[old].type == p.type) value = previousValues[old];
        }
        _parameters.push_back(value);
    }
}

// ---- Parameters ----------------------------------------------------------------------------------

void Animator::Warn(const std::string& key, const std::string& text) const {
    if (_warned.insert(key).second) Log::Warning(text);
}

// Finds a parameter by name, or by id when the name is empty, and returns -1 after a warning when
// it is missing or of another type. readsTriggers lets GetBool read a trigger, while SetBool still
// refuses one.
int Animator::ParameterIndex(std::string_view name, int id, AnimatorParameterType type, const char* operation,
                             bool readsTriggers) const {
    const AnimatorController* machine = Machine();
    const int index = !machine       ? -1
                      : name.empty() ? machine->FindParameter(id)
                                     : machine->FindParameter(name);
    // A missing parameter takes the requested type here, so only the index marks it as missing
    // below.
    const AnimatorParameterType actual = index >= 0 ? machine->Parameters()[index].type : type;
    if (index >= 0 && (actual == type || (readsTriggers && actual == AnimatorParameterType::Trigger)))
        return index;

    // Bridges set parameters every frame: each problem is told once per animator and name.
    const std::string label = name.empty() ? "#" + std::to_string(id) : std::string(name);
    const std::string where = "Animator on '" + GameObject().Name() + "': ";
    if (!machine) {
        // Play uses the same key, so an animator without a controller warns once, whichever call
        // comes first.
        Warn("no controller", where + "no controller; " + operation + "(" + label + ") is ignored");
    } else if (index < 0) {
        Warn("missing " + label, where + "parameter '" + label + "' does not exist in " + machine->Name());
    } else {
        Warn("type " + label, where + "parameter '" + label + "' is a " + ParameterTypeName(actual) +
                                  ", not a " + ParameterTypeName(type) + "; " + operation + " is ignored");
    }
    return -1;
}

// Accepts a parameter of any type and does not warn, so it suits probing for optional parameters.
bool Animator::HasParameter(std::string_view name) const {
    const AnimatorController* machine = Machine();
    return machine && machine->FindParameter(name) >= 0;
}

// Setters work before the first Advance: the values exist from SetController on, and binding does
// not reset them.
void Animator::SetFloat(std::string_view name, float value) {
    if (const int i = ParameterIndex(name, 0, AnimatorParameterType::Float, "SetFloat"); i >= 0)
        _parameters[i].f = value;
}
void Animator::SetFloat(int id, float value) {
    if (const int i = ParameterIndex({}, id, AnimatorParameterType::Float, "SetFloat"); i >= 0)
        _parameters[i].f = value;
}
float Animator::GetFloat(std::string_view name) const {
    const int i = ParameterIndex(name, 0, AnimatorParameterType::Float, "GetFloat");
    return i >= 0 ? _parameters[i].f : 0.0f;
}
float Animator::GetFloat(int id) const {
    const int i = ParameterIndex({}, id, AnimatorParameterType::Float, "GetFloat");
    return i >= 0 ? _parameters[i].f : 0.0f;
}
void Animator::SetInteger(std::string_view name, int value) {
    if (const int i = ParameterIndex(name, 0, AnimatorParameterType::Int, "SetInteger"); i >= 0)
        _parameters[i].i = value;
}
void Animator::SetInteger(int id, int value) {
    if (const int i = ParameterIndex({}, id, AnimatorParameterType::Int, "SetInteger"); i >= 0)
        _parameters[i].i = value;
}
int Animator::GetInteger(std::string_view name) const {
    const int i = ParameterIndex(name, 0, AnimatorParameterType::Int, "GetInteger");
    return i >= 0 ? _parameters[i].i : 0;
}
int Animator::GetInteger(int id) const {
    const int i = ParameterIndex({}, id, AnimatorParameterType::Int, "GetInteger");
    return i >= 0 ? _parameters[i].i : 0;
}
void Animator::SetBool(std::string_view name, bool value) {
    if (const int i = ParameterIndex(name, 0, AnimatorParameterType::Bool, "SetBool"); i >= 0)
        _parameters[i].b = value;
}
void Animator::SetBool(int id, bool value) {
    if (const int i = ParameterIndex({}, id, AnimatorParameterType::Bool, "SetBool"); i >= 0)
        _parameters[i].b = value;
}
// Reading a trigger this way does not consume it.
bool Animator::GetBool(std::string_view name) const {
    const int i = ParameterIndex(name, 0, AnimatorParameterType::Bool, "GetBool", true);
    return i >= 0 && _parameters[i].b;
}
bool Animator::GetBool(int id) const {
    const int i = ParameterIndex({}, id, AnimatorParameterType::Bool, "GetBool", true);
    return i >= 0 && _parameters[i].b;
}
// The trigger stays set until a transition that lists it is taken or ResetTrigger clears it.
// Setting it twice before then counts once, and during a blend it waits, because transitions are
// not checked there.
void Animator::SetTrigger(std::string_view name) {
    if (const int i = ParameterIndex(name, 0, AnimatorParameterType::Trigger, "SetTrigger"); i >= 0)
        _parameters[i].b = true;
}
void Animator::SetTrigger(int id) {
    if (const int i = ParameterIndex({}, id, AnimatorParameterType::Trigger, "SetTrigger"); i >= 0)
        _parameters[i].b = true;
}
void Animator::ResetTrigger(std::string_view name) {
    if (const int i = ParameterIndex(name, 0, AnimatorParameterType::Trigger, "ResetTrigger"); i >= 0)
        _parameters[i].b = false;
}
void Animator::ResetTrigger(int id) {
    if (const int i = ParameterIndex({}, id, AnimatorParameterType::Trigger, "ResetTrigger"); i >= 0)
        _parameters[i].b = false;
}

// ---- Binding -------------------------------------------------------------------------------------

void Animator::EnsureBound() {
    if (_bound || !Machine()) return;
    _bound = true;
    // Forgets the old rest pose; BindClip then records the local transforms as they are at this
    // moment.
    _boundTransforms.clear();
    // Must come before Enter, which looks the state's clip up in the bindings made here.
    BindClips();
    _revision = _controller->Revision();
    _inTransition = false;
    _next = {};
    _current = Enter(Machine()->DefaultState(), 0.0f);
}

// Rebuilds the clip list but keeps _boundTransforms with their channel flags, so a channel that
// only an earlier clip drove returns to its rest value instead of staying where that clip left it.
void Animator::BindClips() {
    // Transforms bound earlier keep their rest pose: they may be mid-animation now.
    _clipBindings.clear();
    for (const AnimatorState& state : Machine()->States()) {
        if (state.clip) BindClip(_controller->ResolveClip(state.clip));
    }
}

// Returns the clip's index in _clipBindings, adding it on first use, or -1 for no clip. States
// that share a clip share one binding.
int Animator::BindClip(const std::shared_ptr<const AnimationClip>& clip) {
    if (!clip) return -1;
    for (size_t i = 0; i < _clipBindings.size(); ++i) {
        if (_clipBindings[i].clip == clip) return static_cast<int>(i);
    }
    ClipBinding binding{clip, {}};
    for (const ClipCurve& curve : clip->Curves()) {
        // One entry per path for all clips, so the rest pose of a bone is recorded once and blends
        // can match two poses by index.
        auto found = std::find_if(_boundTransforms.begin(), _boundTransforms.end(),
                                  [&](const BoundTransform& b) { return b.path == curve.path; });
        if (found == _boundTransforms.end()) {
            eng::Transform* target = curve.path.empty() ? &Transform() : Transform().Find(curve.path);
            if (!target) {
                Warn("path " + clip->Name() + "/" + curve.path,
                     "Animator on '" + GameObject().Name() + "': clip '" + clip->Name() + "' animates '" +
                         curve.path + "', which is not a child of it; that curve is ignored");
                // Drops this curve alone; the clip's other curves still play.
                continue;
            }
            BoundTransform bound;
            bound.path = curve.path;
            bound.transform.Reset(target);
            // Whatever a clip does not animate falls back to these values. The rotation is kept
            // twice: as Euler angles to fill in axes without a curve, and as a quaternion for
            // clips that do not rotate the bone at all.
            bound.restPosition = target->LocalPosition();
            bound.restRotation = target->LocalRotation();
            bound.restEuler = target->LocalEulerAngles();
            bound.restScale = target->LocalScale();
            _boundTransforms.push_back(std::move(bound));
            found = _boundTransforms.end() - 1;
        }
        // Relies on the order of ClipProperty: 0 to 2 position, 3 to 5 rotation, 6 to 8 scale.
        // LocalRotationY is 4, so it marks rotation, and Sample writes component 4 - 3 = 1, the y
        // angle.
        const int channel = static_cast<int>(curve.property);
        found->position |= channel < 3;
        found->rotation |= channel >= 3 && channel < 6;
        found->scale |= channel >= 6;
        // Stores an index for the bone, since _boundTransforms may still grow, but the address of
        // the curve inside the clip. Adding curves to a clip after it was bound could leave that
        // address dangling.
        binding.curves.push_back({static_cast<int>(found - _boundTransforms.begin()), channel, &curve.curve});
    }
    _clipBindings.push_back(std::move(binding));
    return static_cast<int>(_clipBindings.size()) - 1;
}

// Moves the running states to the clips the controller resolves to now, without restarting them.
void Animator::RefreshClips() {
    _revision = _controller->Revision();
    for (Playback* p : {&_current, &_next}) {
        if (p->state < 0) continue;
        const auto& original = Machine()->States()[p->state].clip;
        auto clip = original ? _controller->ResolveClip(original) : nullptr;
        if (clip != p->clip) {
            // Keeps the fraction played, not the seconds: 0.3 s into a 1.2 s clip is 0.25, so a 2
            // s replacement goes on at 0.5 s. The fraction has to be taken before the clip is
            // exchanged, as Length reads the clip.
            const double normalized = p->time / Length(*p);
            p->clip = std::move(clip);
            p->time = normalized * Length(*p);
        }
        // Needed even for an unchanged clip, whose index may differ after BindClips.
        p->binding = BindClip(p->clip);
    }
}

// Starts over in the default state, drops any blend and takes the bones' current pose as the new
// rest pose. Parameters keep their values.
void Animator::Rebind() {
    _bound = false;
    EnsureBound();
}

// ---- State machine -------------------------------------------------------------------------------

Animator::Playback Animator::Enter(int state, float normalizedTime) const {
    Playback p;
    if (state < 0) return p;
    p.state = state;
    const auto& original = Machine()->States()[state].clip;
    p.clip = original ? _controller->ResolveClip(original) : nullptr;
    for (size_t i = 0; i < _clipBindings.size(); ++i) {
        if (_clipBindings[i].clip == p.clip) p.binding = static_cast<int>(i);
    }
    // Uses the clip set above: 0.25 of a 2 s clip starts at 0.5 s.
    p.time = normalizedTime * Length(p);
    return p;
}

// A state without a clip counts as one second long, so its exit times and normalized blends still
// progress.
double Animator::Length(const Playback& p) const {
    return p.clip ? p.clip->Length() : 1.0;
}

// The state's own setting goes before the clip's; with FromClip and no clip the state does not
// loop.
bool Animator::Loops(const Playback& p) const {
    if (p.state < 0) return false;
    switch (Machine()->States()[p.state].loop) {
        case StateLoop::Loop:
            return true;
        case StateLoop::Once:
            return false;
        case StateLoop::FromClip:
            break;
    }
    return p.clip && p.clip->Loop();
}

// Needs a valid state. A speed of 2 with a speed parameter at 0.5 plays at 1; a parameter at 0
// holds the state still.
float Animator::StateSpeed(const Playback& p) const {
    const AnimatorState& state = Machine()->States()[p.state];
    return state.speed * (state.speedParameter >= 0 ? _parameters[state.speedParameter].f : 1.0f);
}

// Runs one step in a fixed order: move time and collect events, finish a blend or look for a
// transition, write the pose, then fire the events.
void Animator::Advance(float deltaTime) {
    if (!Machine()) return;
    EnsureBound();
    if (_current.state < 0) return;
    // Picks up clips exchanged in the controller since the last step, before their lengths are
    // used.
    if (_controller->Revision() != _revision) RefreshClips();

    const double dt = static_cast<double>(deltaTime) * _speed;
    // Read before Step, which clears the flag; CheckTransitions needs it for an exit time that
    // lies exactly at the entry point.
    const bool fresh = _current.fresh;
    double previousNormalized = 0.0, normalized = 0.0;
    Step(_current, dt, previousNormalized, normalized);
    if (_inTransition) {
        double nextPrevious = 0.0, nextNormalized = 0.0;
        Step(_next, dt, nextPrevious, nextNormalized);
        // Fixed blends count seconds at the animator's speed, the others count runs of the state
        // being left. A duration of 0.25 out of a 2 s clip at speed 1 takes 0.5 s; if that state
        // stands still, a normalized blend does not progress.
        _transitionProgress += _transitionFixed ? std::abs(dt) : std::abs(normalized - previousNormalized);
        if (_transitionProgress >= _transitionDuration) {
            // The destination has been playing since the blend began and carries on from its own
            // time, so the pose does not jump.
            _current = std::move(_next);
            _next = {};
            _inTransition = false;
        }
    } else {
        // Reached only outside a blend, so conditions cannot interrupt one; Play and the CrossFade
        // calls can.
        CheckTransitions(previousNormalized, normalized, fresh);
    }
    ApplyPose();
    // Comes last: receivers see the bones of this step, and one of them may destroy this animator.
    DispatchEvents();
}

void Animator::Step(Playback& p, double deltaTime, double& previousNormalized, double& normalized) {
    const bool fresh = p.fresh;
    p.fresh = false;
    const double from = p.time, to = from + deltaTime * StateSpeed(p);
    CollectEvents(p, from, to, fresh);
    // Time is not wrapped or clamped here. It runs on past the clip's length, so a normalized 2.3
    // means the third run; Sample and CollectEvents map it back into the clip.
    p.time = to;
    previousNormalized = from / Length(p);
    normalized = to / Length(p);
}

// Queues the events between two playback times; nothing is called until DispatchEvents.
void Animator::CollectEvents(const Playback& p, double from, double to, bool fresh) {
    if (!p.clip || p.clip->Events().empty() || to == from) return;
    const auto& events = p.clip->Events();
    const double length = p.clip->Length();
    // An event fires when playback passes its time: (from, to] forwards, [to, from) backwards; a
    // state just entered also fires the events at its start time.
    auto passed = [&](double t) {
        // Leaving out the start keeps neighbouring steps from firing an event twice: one at 0.5
        // fires in the step from 0.4 to 0.5, not in the one from 0.5 to 0.6.
        return to > from ? (t > from || (fresh && t == from)) && t <= to : t >= to && t < from;
    };
    // Event times lie within the clip, so once time has run past the end, forward playback fires
    // nothing more.
    if (!Loops(p)) {
        for (size_t i = 0; i < events.size(); ++i) {
            if (passed(events[i].time)) _pending.push_back({p.clip, i});
        }
        return;
    }
    // Looping: the same event once in every run the step touches.
    const double low = std::min(from, to), high = std::max(from, to);
    // With a 1 s clip, a step from 0.9 to 2.1 touches runs 0 to 2: an event at 0.05 fires at 1.05
    // and 2.05, one at 0.5 only at 1.5.
    int64_t first = static_cast<int64_t>(std::floor(low / length));
    const int64_t last = static_cast<int64_t>(std::floor(high / length));
    first = std::max(first, last - kMaxRunsPerStep);
    const bool forward = to > from;
    // Backwards, both the runs and the events inside each run are walked in reverse, so the queue
    // is in the order playback meets them.
    for (int64_t k = forward ? first : last; forward ? k <= last : k >= first; k += forward ? 1 : -1) {
        const double base = static_cast<double>(k) * length;
        for (size_t n = 0; n < events.size(); ++n) {
            const size_t i = forward ? n : events.size() - 1 - n;
            if (passed(base + events[i].time)) _pending.push_back({p.clip, i});
        }
    }
}

// All conditions must hold. An empty list holds too, which lets an exit time alone trigger a
// transition. Triggers are read here, not consumed.
bool Animator::ConditionsHold(const AnimatorTransition& t) const {
    const auto& parameters = Machine()->Parameters();
    for (const AnimatorCondition& c : t.conditions) {
        const ParameterValue& v = _parameters[c.parameter];
        const bool isInt = parameters[c.parameter].type == AnimatorParameterType::Int;
        bool holds = false;
        switch (c.mode) {
            case AnimatorConditionMode::If:
                holds = v.b;
                break;
            case AnimatorConditionMode::IfNot:
                holds = !v.b;
                break;
            case AnimatorConditionMode::Greater:
                // The threshold is a float for ints as well: greater than 2.5 holds from 3 on.
                holds = isInt ? v.i > c.threshold : v.f > c.threshold;
                break;
            case AnimatorConditionMode::Less:
                holds = isInt ? v.i < c.threshold : v.f < c.threshold;
                break;
            case AnimatorConditionMode::Equals:
                // Rounded, so a threshold stored as 2.9999 still equals 3. Equality reads the
                // integer value.
                holds = v.i == static_cast<int>(std::lround(c.threshold));
                break;
            case AnimatorConditionMode::NotEquals:
                holds = v.i != static_cast<int>(std::lround(c.threshold));
                break;
        }
        if (!holds) return false;
    }
    return true;
}

// Takes at most one transition per step: those from any state come first, then those from the
// current state, each group in the controller's order, which thereby sets the priority.
void Animator::CheckTransitions(double previousNormalized, double normalized, bool fresh) {
    auto exitReached = [&](const AnimatorTransition& t) {
        if (!t.hasExitTime) return true;
        if (normalized < previousNormalized) return false;  // played backwards: no exit
        // From 1 up, the exit stays open once reached, so conditions may come true later. Below 1
        // they must hold in the very step that crosses the exit time.
        if (t.exitTime >= 1.0f) return normalized >= t.exitTime;
        // Below 1: once in every run, when the fraction of the run passes it.
        const double k = std::floor(normalized - t.exitTime);
        const double crossing = k + t.exitTime;
        return k >= 0.0 && (crossing > previousNormalized || (fresh && crossing == previousNormalized));
    };
    const auto& transitions = Machine()->Transitions();
    for (const bool anyState : {true, false}) {
        for (const AnimatorTransition& t : transitions) {
            if (anyState ? t.from != AnimatorTransition::AnyState : t.from != _current.state) continue;
            // Without this, an any-state transition whose condition stays true would restart its
            // own destination again and again.
            if (anyState && t.to == _current.state && !t.canTransitionToSelf) continue;
            if (!exitReached(t) || !ConditionsHold(t)) continue;
            // Triggers are used up only by the transition that is taken; one that was rejected
            // leaves them set for later steps.
            for (const AnimatorCondition& c : t.conditions) {
                if (Machine()->Parameters()[c.parameter].type == AnimatorParameterType::Trigger) {
                    _parameters[c.parameter].b = false;
                }
            }
            StartTransition(t.to, t.duration, t.fixedDuration, t.offset);
            return;
        }
    }
}

// The offset is a fraction of the destination's run. A blend already under way is replaced: the
// new one starts from _current, and the earlier destination is dropped.
void Animator::StartTransition(int state, float duration, bool fixedDuration, float offset) {
    Playback destination = Enter(state, offset);
    // No duration means a cut. The new state is current at once, and when called from Advance its
    // pose is written in the same step.
    if (duration <= 0.0f) {
        _current = std::move(destination);
        _next = {};
        _inTransition = false;
        return;
    }
    _next = std::move(destination);
    _inTransition = true;
    _transitionProgress = 0.0;
    _transitionDuration = duration;
    _transitionFixed = fixedDuration;
}

// Jumps to a state, even the one already playing, and ends any blend. The bones follow at the next
// Advance. An unknown name warns and changes nothing.
void Animator::Play(std::string_view stateName, float normalizedTime) {
    if (!Machine()) {
        return Warn("no controller", "Animator on '" + GameObject().Name() + "': no controller; Play(" +
                                         std::string(stateName) + ") is ignored");
    }
    // Binding enters the default state, so it has to happen before the requested state is set, or
    // the next Advance would overwrite that state.
    EnsureBound();
    const int state = Machine()->FindState(stateName);
    if (state < 0) {
        return Warn("state " + std::string(stateName), "Animator on '" + GameObject().Name() + "': state '" +
                                                           std::string(stateName) + "' does not exist in " +
                                                           Machine()->Name());
    }
    _current = Enter(state, normalizedTime);
    _next = {};
    _inTransition = false;
}

// The duration is a fraction of the state being left: 0.25 out of a 0.8 s clip at speed 1 blends
// for 0.2 s. Without a controller this returns without the warning Play gives.
void Animator::CrossFade(std::string_view stateName, float normalizedDuration) {
    if (!Machine()) return;
    EnsureBound();
    const int state = Machine()->FindState(stateName);
    if (state < 0) return Play(stateName);  // warns
    StartTransition(state, normalizedDuration, false, 0.0f);
}

// Seconds are measured at the animator's speed: at speed 2, a fade of 0.2 s is over after 0.1 s.
void Animator::CrossFadeInFixedTime(std::string_view stateName, float seconds) {
    if (!Machine()) return;
    EnsureBound();
    const int state = Machine()->FindState(stateName);
    if (state < 0) return Play(stateName);  // warns
    StartTransition(state, seconds, true, 0.0f);
}

bool Animator::HasState(std::string_view stateName) const {
    return Machine() && Machine()->FindState(stateName) >= 0;
}

// The whole part of normalizedTime counts finished runs, so 2.25 is a quarter into the third.
// Length ignores speed, and the speeds given leave out the animator's own.
AnimatorStateInfo Animator::Info(const Playback& p) const {
    AnimatorStateInfo info;
    if (p.state < 0 || !Machine()) return info;
    const AnimatorState& state = Machine()->States()[p.state];
    info.name = state.name;
    info.nameHash = state.hash;
    info.length = static_cast<float>(Length(p));
    info.normalizedTime = static_cast<float>(p.time / Length(p));
    info.speed = state.speed;
    info.speedMultiplier = state.speedParameter >= 0 ? _parameters[state.speedParameter].f : 1.0f;
    info.loop = Loops(p);
    return info;
}

AnimatorStateInfo Animator::GetCurrentStateInfo() const {
    // Before binding, reports the start of the default state, where the first Advance will begin,
    // without binding anything from a const getter.
    if (!_bound && Machine()) return Info(Enter(Machine()->DefaultState(), 0.0f));
    return Info(_current);
}

AnimatorStateInfo Animator::GetNextStateInfo() const {
    return _inTransition ? Info(_next) : AnimatorStateInfo{};
}

// ---- Pose ----------------------------------------------------------------------------------------

void Animator::Sample(const Playback& p, std::vector<Pose>& pose) const {
    pose.resize(_boundTransforms.size());
    for (size_t i = 0; i < _boundTransforms.size(); ++i) {
        const BoundTransform& b = _boundTransforms[i];
        // Starts from the rest pose, so channels this clip does not animate show rest values, not
        // leftovers of the state before.
        pose[i] = {b.restPosition, b.restEuler, b.restScale, false};
    }
    if (p.binding < 0) return;
    const double length = Length(p);
    // Looping wraps by floor, which also handles negative time: 4.5 s in a 2 s clip samples 0.5 s,
    // and -0.5 s samples 1.5 s. Without a loop the first or last pose is held.
    const float t = static_cast<float>(Loops(p) ? length * (p.time / length - std::floor(p.time / length))
                                                : std::clamp(p.time, 0.0, length));
    for (const CurveBinding& c : _clipBindings[p.binding].curves) {
        Pose& target = pose[c.bound];
        const float value = c.curve->Evaluate(t);
        if (c.channel < 3) {
            (&target.position.x)[c.channel] = value;
        } else if (c.channel < 6) {
            (&target.euler.x)[c.channel - 3] = value;
            // Tells ApplyPose to build the rotation from the angles; axes without a curve still
            // hold their rest angle.
            target.eulerSet = true;
        } else {
            (&target.scale.x)[c.channel - 6] = value;
        }
    }
}

void Animator::ApplyPose() {
    if (_boundTransforms.empty()) return;
    Sample(_current, _poseA);
    const bool blend = _inTransition && _transitionDuration > 0.0;
    // A blend 0.05 into a duration of 0.2 weighs the next pose by 0.25.
    const float w =
        blend ? static_cast<float>(std::clamp(_transitionProgress / _transitionDuration, 0.0, 1.0)) : 0.0f;
    if (blend) Sample(_next, _poseB);
    for (size_t i = 0; i < _boundTransforms.size(); ++i) {
        const BoundTransform& b = _boundTransforms[i];
        eng::Transform* t = b.transform.Get();
        // The bone may have been destroyed since it was bound; the others are still written.
        if (!t) continue;
        const Pose& a = _poseA[i];
        const Quaternion rotationA = a.eulerSet ? Quaternion::Euler(a.euler) : b.restRotation;
        if (!blend) {
            // Position, rotation and scale are each written only if some bound clip animates them
            // on this bone, which leaves the rest to other code.
            if (b.position) t->SetLocalPosition(a.position);
            if (b.rotation) t->SetLocalRotation(rotationA);
            if (b.scale) t->SetLocalScale(a.scale);
            continue;
        }
        const Pose& c = _poseB[i];
        const Quaternion rotationB = c.eulerSet ? Quaternion::Euler(c.euler) : b.restRotation;
        if (b.position) t->SetLocalPosition(Vector3::Lerp(a.position, c.position, w));
        // Blends quaternions instead of angles, so a turn from 350 to 10 degrees takes the short
        // way.
        if (b.rotation) t->SetLocalRotation(Quaternion::Slerp(rotationA, rotationB, w));
        if (b.scale) t->SetLocalScale(Vector3::Lerp(a.scale, c.scale, w));
    }
}

// ---- Events --------------------------------------------------------------------------------------

void Animator::DispatchEvents() {
    if (_pending.empty()) return;
    // A receiver may change this animator (or destroy it); the step's events are taken out first.
    std::vector<PendingEvent> events;
    events.swap(_pending);
    const Ref<Animator> self(this);
    for (const PendingEvent& e : events) {
        // self is tested first, because the second test reads this object. When a receiver
        // disables or destroys the animator, the rest of the step's events are dropped.
        if (!self || !IsActiveAndEnabled()) break;
        Fire(e.clip->Events()[e.index], *e.clip);
    }
    // If a receiver has queued new events in the meantime, they stay in _pending; swapping would
    // throw them away.
    if (self && _pending.empty()) {
        events.clear();
        _pending.swap(events);  // keeps the storage for the next step
    }
}

// Calls the method on every enabled component of the object that binds the name, not just on the
// first. All three parameters go along, and the method's signature decides which one counts.
void Animator::Fire(const AnimationEvent& event, const AnimationClip& clip) {
    // A separate list, because a called method may add components while the loop runs.
    std::vector<Component*> receivers;
    for (const auto& component : GameObject().Components())
        receivers.push_back(component.get());
    const MethodArgs args{event.intParameter, event.floatParameter, event.stringParameter};
    bool handled = false;
    for (Component* c : receivers) {
        if (c->IsDestroyed() || !c->IsActiveAndEnabled()) continue;
        // typeid of the referenced object gives its dynamic type, so methods are looked up on the
        // derived component.
        const TypeInfo* info = TypeRegistry::Find(std::type_index(typeid(*c)));
        const BoundMethod* method = info ? info->FindMethod(event.function) : nullptr;
        if (!method) continue;
        handled = true;
        (*method)(*c, args);
    }
    if (handled) return;
    // Once per kind of object (its component types) and function, not per copy and frame.
    std::string types;
    for (Component* c : receivers) {
        if (!c->IsDestroyed()) types += (types.empty() ? "" : ", ") + std::string(c->TypeName());
    }
    Engine* engine = Engine::Current();
    if (engine && engine->GetSystem<AnimationSystem>().FirstTime(types + "|" + event.function)) {
        Log::Warning("Animation event '" + event.function + "' of clip '" + clip.Name() + "' on '" +
                     GameObject().Name() + "' has no receiver: none of its enabled components (" + types +
                     ") has a bindable method of that name");
    }
}

// ---- Hooks ---------------------------------------------------------------------------------------

void Animator::OnCreate() {
    // A controller already set from code takes precedence over the authored one.
    if (!_controller && _controllerAsset) {
        // The database owns the asset; the shared pointer only borrows it.
        SetController(std::shared_ptr<const RuntimeAnimatorController>(std::shared_ptr<const void>(),
                                                                       _controllerAsset.Get()));
    }
}

void Animator::OnEnable() {
    if (Engine* engine = Engine::Current()) engine->GetSystem<AnimationSystem>().Register(*this);
}

// Playback state and parameters are kept, so enabling again continues where the animator stopped.
void Animator::OnDisable() {
    if (Engine* engine = Engine::Current()) engine->GetSystem<AnimationSystem>().Unregister(*this);
}

void Animator::Reflect(Fields& f) {
    f("controller", _controllerAsset);
    f("speed", _speed);
    f("updateMode", _updateMode);
}

}  // namespace eng
