/*
 * Builds a state machine of parameters, states, transitions and clips, and looks its entries up by
 * name or hash. The Add methods check indices against what is already stored, so parameters go in
 * before the states and transitions that use them, and states before their transitions. An index
 * is a position in its vector; nothing here removes or reorders entries, so it stays valid.
 * Refused input is reported through Fail.
 */
#include "engine/anim/AnimatorController.h"

#include <string>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/Animator.h"
#include "engine/core/Failure.h"
#include "engine/core/Log.h"

namespace eng {

AnimatorController::AnimatorController(std::string name) : _name(std::move(name)) {}

int AnimatorController::AddParameter(AnimatorParameter parameter) {
    if (_parameterByName.count(parameter.name)) {
        Fail("Animator controller " + _name, "a second parameter named '" + parameter.name + "'",
             "it is ignored");
        return -1;
    }
    // Overwrites any hash the caller filled in, so the stored id matches what
    // Animator::StringToHash gives game code.
    parameter.hash = Animator::StringToHash(parameter.name);
    // Different names can share a 32-bit hash, and a lookup by id could not tell them apart. Both
    // checks run before any container changes, so a refusal leaves the controller as it was.
    if (_parameterByHash.count(parameter.hash)) {
        Fail("Animator controller " + _name,
             "parameter '" + parameter.name + "' has the same hash as another one",
             "it is ignored (rename it)");
        return -1;
    }
    const int index = static_cast<int>(_parameters.size());
    _parameterByName.emplace(parameter.name, index);
    _parameterByHash.emplace(parameter.hash, index);
    // Moved last, because the lines above still read the name and hash.
    _parameters.push_back(std::move(parameter));
    return index;
}

int AnimatorController::AddState(AnimatorState state) {
    if (_stateByName.count(state.name)) {
        Fail("Animator controller " + _name, "a second state named '" + state.name + "'", "it is ignored");
        return -1;
    }
    state.hash = Animator::StringToHash(state.name);
    if (_stateByHash.count(state.hash)) {
        Fail("Animator controller " + _name, "state '" + state.name + "' has the same hash as another one",
             "it is ignored (rename it)");
        return -1;
    }
    // The range test comes first so the type test never reads past the end: with two parameters,
    // index 2 is rejected unread. Unlike a name clash, this keeps the state and only drops the
    // parameter.
    if (state.speedParameter >= static_cast<int>(_parameters.size()) ||
        (state.speedParameter >= 0 &&
         _parameters[state.speedParameter].type != AnimatorParameterType::Float)) {
        Fail("Animator controller " + _name,
             "the speed parameter of state '" + state.name + "' is not a float parameter",
             "the state plays at its own speed");
        state.speedParameter = -1;
    }
    const int index = static_cast<int>(_states.size());
    _stateByName.emplace(state.name, index);
    _stateByHash.emplace(state.hash, index);
    _states.push_back(std::move(state));
    return index;
}

bool AnimatorController::AddTransition(AnimatorTransition transition) {
    const int states = static_cast<int>(_states.size());
    // AnyState is -1, so with three states from may be -1 to 2, but to only 0 to 2.
    if (transition.from < AnimatorTransition::AnyState || transition.from >= states || transition.to < 0 ||
        transition.to >= states) {
        Fail("Animator controller " + _name, "a transition names a missing state", "it is ignored");
        return false;
    }
    for (const AnimatorCondition& c : transition.conditions) {
        if (c.parameter < 0 || c.parameter >= static_cast<int>(_parameters.size())) {
            Fail("Animator controller " + _name, "a transition condition names a missing parameter",
                 "the transition is ignored");
            return false;
        }
    }
    _transitions.push_back(std::move(transition));
    return true;
}

void AnimatorController::SetDefaultState(int state) {
    // Call this after adding the state, since a later index falls back to 0.
    if (state < 0 || state >= static_cast<int>(_states.size())) {
        Fail("Animator controller " + _name, "no state " + std::to_string(state) + " to start in",
             "the first state is the default");
        state = 0;
    }
    _defaultState = state;
}

void AnimatorController::AddClip(std::shared_ptr<const AnimationClip> clip) {
    // Dropping null here lets FindClip dereference each entry unchecked.
    if (clip) _clips.push_back(std::move(clip));
}

int AnimatorController::FindParameter(std::string_view name) const {
    const auto it = _parameterByName.find(name);
    return it == _parameterByName.end() ? -1 : it->second;
}

int AnimatorController::FindParameter(int hash) const {
    const auto it = _parameterByHash.find(hash);
    return it == _parameterByHash.end() ? -1 : it->second;
}

int AnimatorController::FindState(std::string_view name) const {
    const auto it = _stateByName.find(name);
    return it == _stateByName.end() ? -1 : it->second;
}

int AnimatorController::FindState(int hash) const {
    const auto it = _stateByHash.find(hash);
    return it == _stateByHash.end() ? -1 : it->second;
}

std::shared_ptr<const AnimationClip> AnimatorController::FindClip(std::string_view name) const {
    // Clip names may repeat; the one added first wins.
    for (const auto& clip : _clips) {
        if (clip->Name() == name) return clip;
    }
    return nullptr;
}

}  // namespace eng
