/*
 * Drives a component's hooks from its flags: SyncHookState compares the wanted state with the last
 * one announced and calls the hooks that close the gap, and RunDestroy ends its life.
 */
#include "engine/core/Component.h"

#include <typeindex>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/rx/Scheduler.h"

namespace eng {

Component::~Component() = default;

eng::Transform& Component::Transform() const {
    return _gameObject->Transform();
}

void Component::SyncHookState() {
    if (IsDestroyed()) return;
    const eng::GameObject& go = *_gameObject;
    if (!_created && !_destroying && go.ActiveInHierarchy()) {
        _created = true;
        OnCreate();
        // OnCreate may have destroyed this component; no further hook may run then.
        if (IsDestroyed()) return;
    }
    const bool want = _created && !_destroying && _enabled && go.ActiveInHierarchy();
    if (want == _enabledState) return;
    // Stored before the hooks run, so a nested call from OnEnable or OnDisable compares against
    // the new state and does not repeat the hook.
    _enabledState = want;
    if (want) {
        if (!_started && !_startQueued) {
            if (Engine* engine = Engine::Current()) {
                _startQueued = true;
                engine->QueueStart(*this);
            }
        }
        OnEnable();
    } else {
        _routines.Clear();
        OnDisable();
    }
}

void Component::RunDestroy() {
    if (IsDestroyed()) return;
    // A component that was never active had no OnCreate, so it gets no OnDestroy either.
    if (_created && !_destroyCalled) {
        _destroyCalled = true;
        OnDestroy();
    }
    _routines.Clear();
    _subscriptions.Clear();
    MarkDestroyed();
}

void Component::SetEnabled(bool enabled) {
    if (_enabled == enabled || IsDestroyed()) return;
    _enabled = enabled;
    if (_gameObject) SyncHookState();
}

std::string_view Component::TypeName() const {
    if (const TypeInfo* info = TypeRegistry::Find(std::type_index(typeid(*this)))) return info->name;
    return typeid(*this).name();
}

void Component::StartRoutine(Routine routine) {
    // Already true inside OnEnable, but still false during OnCreate, where the routine is dropped.
    if (!IsActiveAndEnabled()) return;
    Scheduler::Current().Start(std::move(routine)).AddTo(_routines);
}

}  // namespace eng
