// Switches the rig to its event cameras while a game event runs and keeps the
// two markers those cameras frame in place: the kill marker where a final kill
// happens, the enemy marker on the tracked body (the player during slow
// motion, the victim during a final kill) after every frame's updates. The
// event's kind goes to the animator's integer parameter when there is an
// animator, else straight to the event-camera selector; an end sets it to 0.
// Following stops once the tracked transform is gone or inactive (a pooled
// victim may be returned mid-event).
#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/rx/Subscription.h"
#include "engine/rx/SubscriptionGroup.h"
#include "game/combat/events/GameEventBase.h"

namespace eng {
class Animator;
class StateDrivenCamera;
}  // namespace eng

namespace game {

class GameEventsManager;

class VistacamGameEventsHandler : public eng::Component {
public:
    /// The event kind last written (GameEventTypes as an int; 0 when none runs).
    int CurrentValue() const { return _currentValue; }
    /// True while a marker follows something.
    bool IsFollowing() const { return !_eventDisposable.IsDisposed(); }

    void OnEventStarted(const GameEventPtr& event);
    void OnEventEnded();

    void OnCreate() override;
    void OnDestroy() override;
    void Reflect(eng::Fields& f) override;

private:
    void SetValue(int value);
    void Follow(eng::Ref<eng::Transform> tracked);

    eng::Ref<eng::Animator> _animator;
    std::string _keyName = "KeyName";
    eng::Ref<eng::StateDrivenCamera> _stateDrivenCamera;  ///< Driven directly when there is no animator.
    eng::Ref<eng::Transform> _killPosTransform;
    eng::Ref<eng::Transform> _enemyPosTransform;

    int _currentValue = 0;
    eng::Subscription _eventDisposable;
    eng::SubscriptionGroup _compositeDisposable;
};

}  // namespace game
