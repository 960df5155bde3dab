/*
 * Turns the start and end of game events into a camera switch plus moving markers. OnEventStarted
 * places the markers first and then writes the event kind through SetValue; OnEventEnded stops the
 * following and writes None. One subscription holds the per-frame following, so at most one
 * transform is followed at a time.
 */
#include "game/camera/VistacamGameEventsHandler.h"

#include "engine/anim/Animator.h"
#include "engine/camera/StateDrivenCamera.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/rx/Scheduler.h"
#include "game/actors/Player.h"
#include "game/combat/events/GameEventsManager.h"
#include "game/core/GameManager.h"

namespace game {

void VistacamGameEventsHandler::Reflect(eng::Fields& f) {
    f("_animator", _animator);
    f("_keyName", _keyName);
    f("_stateDrivenCamera", _stateDrivenCamera);
    f("_killPosTransform", _killPosTransform);
    f("_enemyPosTransform", _enemyPosTransform);
}

void VistacamGameEventsHandler::OnCreate() {
    // A reflected animator wins over one found on the same object; with neither, SetValue falls
    // back to the selector.
    if (!_animator) _animator.Reset(GameObject().GetComponent<eng::Animator>());
    GameManager* manager = GameManager::Instance();
    GameEventsManager* events = manager ? manager->GetGameEventsManager() : nullptr;
    if (!events) return;
    events->OnGameEventStarted()
        .Subscribe([this](const GameEventPtr& event) { OnEventStarted(event); })
        .AddTo(_compositeDisposable);
    events->OnGameEventEnded()
        .Subscribe([this](const GameEventPtr&) { OnEventEnded(); })
        .AddTo(_compositeDisposable);
}

void VistacamGameEventsHandler::OnDestroy() {
    _eventDisposable.Dispose();
    _compositeDisposable.Clear();
}

void VistacamGameEventsHandler::OnEventStarted(const GameEventPtr& event) {
    // A null event changes nothing: the running following and the last written kind stay.
    if (!event) return;
    // Ends the previous event's following, or a kind that follows nothing would leave the marker
    // on the old target.
    _eventDisposable.Dispose();
    switch (event->GetEventType()) {
        case GameEventTypes::SlowMo: {
            const GameManager* manager = GameManager::Instance();
            const eng::Ref<Player> player = manager ? manager->CurrentPlayer().Value() : nullptr;
            if (player) Follow(eng::Ref<eng::Transform>(&player->Transform()));
            break;
        }
        case GameEventTypes::FinalKill:
            if (eng::Transform* kill = _killPosTransform.Get()) kill->SetPosition(event->TargetWorldPos());
            if (eng::Transform* tracked = event->TrackingTransform())
                Follow(eng::Ref<eng::Transform>(tracked));
            break;
        case GameEventTypes::None:
            break;
    }
    // Written last, so the camera switch finds the markers already moved.
    SetValue(static_cast<int>(event->GetEventType()));
}

void VistacamGameEventsHandler::OnEventEnded() {
    _eventDisposable.Dispose();
    SetValue(static_cast<int>(GameEventTypes::None));
}

void VistacamGameEventsHandler::Follow(eng::Ref<eng::Transform> tracked) {
    if (!_enemyPosTransform) return;
    auto step = [this, tracked] {
        eng::Transform* target = tracked.Get();
        eng::Transform* marker = _enemyPosTransform.Get();
        if (!target || !target->GameObject().ActiveInHierarchy() || !marker) {
            // The body is gone (returned to its pool): the marker stays where it last was.
            _eventDisposable.Dispose();
            return;
        }
        marker->SetPosition(target->Position());
    };
    // Runs once right away so the marker is in place before SetValue switches the camera, not
    // first at the next late update.
    step();
    if (tracked) _eventDisposable = eng::Scheduler::Current().EveryLateUpdate(step);
}

void VistacamGameEventsHandler::SetValue(int value) {
    // Recorded even when there is neither animator nor selector, so CurrentValue still tells the
    // event kind.
    _currentValue = value;
    if (eng::Animator* animator = _animator.Get()) {
        animator->SetInteger(_keyName, value);
    } else if (eng::StateDrivenCamera* selector = _stateDrivenCamera.Get()) {
        selector->SetValue(value);
    }
}

}  // namespace game
