// Turns requests for a cinematic moment into game events: slow motion when an
// enemy is about to hit the player (or a door bursts), the final kill when an
// enemy dies. It announces each event's start and end to the camera and the
// HUD and creates the worker that carries the effect; at most one worker
// exists at a time. The final kill's end follows a timer on scaled time; every
// started event is ended once (a newer event ends a pending final kill first),
// and leaving play ends whatever runs with an end that carries no event.
#pragma once

#include "engine/core/AssetRef.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/rx/EventStream.h"
#include "engine/rx/Subscription.h"
#include "engine/rx/SubscriptionGroup.h"
#include "game/combat/events/GameEventBase.h"
#include "game/combat/events/GameEventsManagerConfig.h"

namespace game {

class Actor;
class GameEventWorkerBase;
class GameManager;

class GameEventsManager : public eng::Component {
public:
    const eng::EventStream<GameEventPtr>& OnGameEventStarted() const { return _onGameEventStarted; }
    /// The ended event, or nullptr when play was left mid-event.
    const eng::EventStream<GameEventPtr>& OnGameEventEnded() const { return _onGameEventEnded; }

    /// Slow motion around the player, caused by actorSource (nullptr: no actor, e.g. a door).
    /// Ignored outside Game, without a player or without a slow-motion worker template.
    void OnSlowMoAlert(Actor* actorSource);
    /// An actor died (the combat manager relays every enemy death here): with final kills on and
    /// during play, the moment of its death is shown.
    void OnAnyActorDeath(Actor* actor);

    /// The running worker; nullptr when none runs (a destroyed one counts as none).
    GameEventWorkerBase* CurrentWorker() const { return _gameEventWorker.Get(); }
    const GameEventsManagerConfig* Config() const { return _config.Get(); }

    void OnCreate() override;
    void OnDestroy() override;
    void Reflect(eng::Fields& f) override;

private:
    /// The worker template of a kind, checked to carry a worker; nullptr (logged) otherwise.
    eng::GameObject* WorkerTemplate(GameEventTypes type) const;
    GameEventWorkerBase* CreateWorker(eng::GameObject& workerTemplate);
    /// Publishes the end of a final kill whose timer is still pending, and cancels the timer.
    void EndPendingFinalKill();
    void DestroyCurrentWorker();
    /// Leaving play mid-event: no worker, no timer, an end without an event.
    void EndEverything();
    GameManager* Session();

    eng::AssetRef<GameEventsManagerConfig> _config;

    eng::EventStream<GameEventPtr> _onGameEventStarted;
    eng::EventStream<GameEventPtr> _onGameEventEnded;
    eng::SubscriptionGroup _compositeDisposable;  ///< Lifetime subscriptions.
    eng::SubscriptionGroup _workerDisposable;     ///< The current worker's end.
    eng::Subscription _disposable;                ///< The final kill's end timer.
    GameEventPtr _pendingFinalKill;               ///< The final kill that timer will end.
    eng::Ref<GameEventWorkerBase> _gameEventWorker;
    eng::Ref<GameManager> _gameManager;
};

}  // namespace game
