// Base of every behaviour attached to a game object. The engine calls the
// virtual hooks; all are empty by default.
//
// Lifecycle:
//  1. OnCreate runs once, the first time the object is active in the hierarchy
//     (at once inside Instantiate/AddComponent when it already is), then OnEnable.
//  2. OnEnable/OnDisable run on every change of (enabled && active in hierarchy),
//     also when an ancestor is activated or deactivated.
//  3. OnStart runs once, before the first Update, at the start of the next
//     update phase.
//  4. Destroy takes effect at once: OnDisable, OnDestroy, every Ref reads empty.
//  5. Hooks run per object depth-first, components in list order; a type may
//     declare an ExecutionOrder (lower first).
//  6. Update, LateUpdate and FixedUpdate are called only on types that override
//     them (see below).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Object.h"
#include "engine/rx/Routine.h"
#include "engine/rx/Subscription.h"
#include "engine/rx/SubscriptionGroup.h"

namespace eng {

class Collider;
class Fields;
class GameObject;
class Transform;
struct Collision;

/// The per-frame hook phases, in the order a frame runs them.
enum class HookPhase : uint8_t { FixedUpdate, Update, LateUpdate };
inline constexpr int kHookPhases = 3;

class Component : public Object {
public:
    ~Component() override;

    eng::GameObject& GameObject() const { return *_gameObject; }
    eng::Transform& Transform() const;

    bool Enabled() const { return _enabled; }
    void SetEnabled(bool enabled);
    /// True between OnEnable and OnDisable.
    bool IsActiveAndEnabled() const { return _enabledState; }

    /// Lower runs first. Types that others depend on during creation override this.
    virtual int ExecutionOrder() const { return 0; }
    /// Authored fields, for reading JSON, cloning and the inspector.
    virtual void Reflect(Fields&) {}
    /// A value Reflect accepted by its type but that means nothing (an unknown shape name):
    /// the member and what is wrong, for the reader to report against its file. nullopt when
    /// the fields are sound.
    struct FieldProblem {
        std::string member;
        std::string problem;
    };
    virtual std::optional<FieldProblem> CheckFields() const { return std::nullopt; }
    /// The registered type name ("Rigidbody"), or the C++ name when unregistered.
    std::string_view TypeName() const;

    /// Runs a coroutine on the scheduler; it stops when this component is
    /// disabled or destroyed.
    void StartRoutine(Routine routine);
    void StopAllRoutines() { _routines.Clear(); }

    virtual void OnCreate() {}
    virtual void OnStart() {}
    virtual void OnEnable() {}
    virtual void OnDisable() {}
    virtual void OnTriggerEnter(Collider&) {}
    virtual void OnTriggerExit(Collider&) {}
    virtual void OnCollisionEnter(const Collision&) {}
    virtual void OnDestroy() {}

    /// Disposed when this component is destroyed.
    SubscriptionGroup& Subscriptions() { return _subscriptions; }

    /// Engine internal: brings the hook state in line with enabled && active.
    void SyncHookState();
    /// Engine internal: the engine has found this type's hook of that phase empty (it reached
    /// Component's own), so it calls it no more.
    bool HasEmptyHook(HookPhase phase) const { return (_emptyHooks & Bit(phase)) != 0; }

protected:
    Component() = default;

private:
    friend class GameObject;
    friend class Engine;

    // The per-frame hooks, empty here. Reaching one of them tells the engine that the type has
    // no such hook, and it stops calling it: a crowd of props and bones without an Update costs
    // no call a frame. They are private so that no override calls them as its base (which would
    // take the override off the list): a type overrides them, public, and an override calls its
    // nearest base that has one.
    virtual void Update() { _emptyHooks |= Bit(HookPhase::Update); }
    virtual void LateUpdate() { _emptyHooks |= Bit(HookPhase::LateUpdate); }
    virtual void FixedUpdate() { _emptyHooks |= Bit(HookPhase::FixedUpdate); }
    static constexpr uint8_t Bit(HookPhase phase) {
        return static_cast<uint8_t>(1u << static_cast<int>(phase));
    }

    void RunDestroy();

    eng::GameObject* _gameObject = nullptr;
    bool _enabled = true;
    bool _created = false;       // OnCreate has run
    bool _enabledState = false;  // OnEnable has run without a matching OnDisable
    bool _started = false;
    bool _startQueued = false;
    bool _destroying = false;
    bool _destroyCalled = false;
    uint8_t _emptyHooks = 0;  ///< Bits of the HookPhases whose hook the engine found empty.
    SubscriptionGroup _routines;
    SubscriptionGroup _subscriptions;
};

/// Ties a subscription to the component's destruction.
inline void AddTo(Subscription subscription, Component& owner) {
    std::move(subscription).AddTo(owner.Subscriptions());
}

}  // namespace eng
