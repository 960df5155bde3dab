/*
 * Runs slow motion and final kills as a published start, a worker instantiated under this object,
 * and a published end. Slow motion ends when its worker reports its end; a final kill ends by a
 * scheduler timer set to the worker's duration. A death during play replaces the running worker,
 * while a slow-motion alert extends a running slow motion and is dropped during a final kill's
 * worker. Entering the main menu or completing the stage cancels everything.
 */
#include "game/combat/events/GameEventsManager.h"

#include <memory>

#include "engine/assets/Instantiate.h"
#include "engine/core/Failure.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/rx/Scheduler.h"
#include "game/actors/Actor.h"
#include "game/actors/Player.h"
#include "game/combat/CombatManager.h"
#include "game/combat/events/FinalKillGameEventWorker.h"
#include "game/combat/events/SlowMoGameEventWorker.h"
#include "game/core/GameManager.h"
#include "game/core/GameModel.h"

namespace game {
namespace {

constexpr const char* kOwner = "GameEventsManager";

// Names the kind for the failure messages; a value without a case of its own reads "None".
const char* EventTypeName(GameEventTypes type) {
    switch (type) {
        case GameEventTypes::FinalKill:
            return "FinalKill";
        case GameEventTypes::SlowMo:
            return "SlowMo";
        case GameEventTypes::None:
            break;
    }
    return "None";
}

void RestorePhysicsStep() {
    eng::Time::SetFixedDeltaTime(GameModel::DefaultFixedTimeStamp);
}

}  // namespace

void GameEventsManager::Reflect(eng::Fields& f) {
    f("_config", _config);
}

GameManager* GameEventsManager::Session() {
    // Looked up again whenever the cached reference is empty, so a manager that appears later is
    // still found.
    if (!_gameManager) _gameManager.Reset(GameManager::Instance());
    return _gameManager.Get();
}

void GameEventsManager::OnCreate() {
    GameManager* session = Session();
    if (!session) return;
    session->GameStateChangedAsObservable()
        .Subscribe([this](const GameStates& state) {
            if (state == GameStates::MainMenu || state == GameStates::StageComplete) EndEverything();
        })
        .AddTo(_compositeDisposable);
    if (CombatManager* combat = session->GetCombatManager()) {
        combat->OnAnyActorDeath()
            .Subscribe([this](Actor* const& actor) { OnAnyActorDeath(actor); })
            .AddTo(_compositeDisposable);
    }
}

// Teardown is silent: the timer and the subscriptions are dropped and no end is published.
void GameEventsManager::OnDestroy() {
    _disposable.Dispose();
    _workerDisposable.Clear();
    _compositeDisposable.Clear();
    _pendingFinalKill.reset();
}

eng::GameObject* GameEventsManager::WorkerTemplate(GameEventTypes type) const {
    const GameEventsManagerConfig* config = _config.Get();
    eng::GameObject* workerTemplate = config ? config->GetWorkerTemplate(type) : nullptr;
    if (!workerTemplate) {
        // A missing config, a missing entry and an empty template all arrive here with the same
        // message.
        eng::Fail(kOwner, std::string("no worker template for ") + EventTypeName(type) + " in _eventWorkers",
                  "the event does not start");
        return nullptr;
    }
    // Checked on the template, before anything is published or instantiated for the event.
    if (!workerTemplate->GetComponent<GameEventWorkerBase>()) {
        eng::Fail(kOwner,
                  "the worker template '" + workerTemplate->Name() + "' for " + EventTypeName(type) +
                      " has no GameEventWorkerBase",
                  "the event does not start");
        return nullptr;
    }
    return workerTemplate;
}

GameEventWorkerBase* GameEventsManager::CreateWorker(eng::GameObject& workerTemplate) {
    eng::GameObject* object = eng::Instantiate(workerTemplate, &Transform());
    GameEventWorkerBase* worker = object ? object->GetComponent<GameEventWorkerBase>() : nullptr;
    _gameEventWorker.Reset(worker);
    return worker;
}

void GameEventsManager::OnSlowMoAlert(Actor* actorSource) {
    GameManager* session = Session();
    if (!session || session->GameState().Value() != GameStates::Game) return;

    GameEventWorkerBase* current = _gameEventWorker.Get();
    if (!current) {
        eng::Ref<Player> player = session->CurrentPlayer().Value();
        if (!player) return;  // nothing to slow down around
        eng::GameObject* workerTemplate = WorkerTemplate(GameEventTypes::SlowMo);
        if (!workerTemplate) return;
        // A final kill can outlive its worker, because the worker counts unscaled time and the
        // timer scaled time: at half speed a 1 s worker is gone after 1 real second, the timer
        // fires after 2. Its end must go out before the new start.
        EndPendingFinalKill();
        auto event = std::make_shared<SlowMoGameEvent>(&player->Transform(), player->Transform().Position());
        _onGameEventStarted.Publish(event);
        current = CreateWorker(*workerTemplate);
        if (!current) return;
        if (auto* slowMo = dynamic_cast<SlowMoGameEventWorker*>(current)) slowMo->AddActor(actorSource);
        _workerDisposable.Clear();
        current->OnGameEventEnd()
            .Subscribe([this, event](GameEventWorkerBase* const&) {
                _workerDisposable.Clear();
                _onGameEventEnded.Publish(event);
                RestorePhysicsStep();
            })
            .AddTo(_workerDisposable);
        return;
    }
    // The cast fails for a final kill's worker, so the alert changes nothing then.
    if (auto* slowMo = dynamic_cast<SlowMoGameEventWorker*>(current)) {
        slowMo->AddActor(actorSource);
        slowMo->Refill();
    }
}

void GameEventsManager::OnAnyActorDeath(Actor* actor) {
    GameManager* session = Session();
    if (!actor || dynamic_cast<Player*>(actor) || !session || !session->Config().FinalKillEventEnabled ||
        session->GameState().Value() != GameStates::Game) {
        return;
    }
    // Looked up before anything is ended, so a missing template leaves the running event
    // untouched.
    eng::GameObject* workerTemplate = WorkerTemplate(GameEventTypes::FinalKill);
    if (!workerTemplate) return;

    // With two kills in quick succession, the first one's end is published early, ahead of the
    // second one's start.
    EndPendingFinalKill();
    DestroyCurrentWorker();
    auto event = std::make_shared<FinalKillGameEvent>(&actor->Transform(), actor->Transform().Position());
    _onGameEventStarted.Publish(event);
    GameEventWorkerBase* worker = CreateWorker(*workerTemplate);
    if (!worker) return;
    _pendingFinalKill = event;
    _disposable = eng::Scheduler::Current().After(worker->Duration(), [this] {
        GameEventPtr ended = std::move(_pendingFinalKill);
        _pendingFinalKill.reset();
        _onGameEventEnded.Publish(ended);
        RestorePhysicsStep();
    });
}

void GameEventsManager::EndPendingFinalKill() {
    // The timer is cancelled first, or it would later publish a second end.
    _disposable.Dispose();
    if (!_pendingFinalKill) return;
    // Emptied before publishing, so a listener that starts another event from this callback finds
    // nothing pending.
    GameEventPtr ended = std::move(_pendingFinalKill);
    _pendingFinalKill.reset();
    _onGameEventEnded.Publish(ended);
}

void GameEventsManager::DestroyCurrentWorker() {
    _workerDisposable.Clear();
    if (GameEventWorkerBase* worker = _gameEventWorker.Get()) eng::Destroy(&worker->GameObject());
    // Cleared by hand so that CurrentWorker reads nullptr at once, whenever the engine carries out
    // the destruction.
    _gameEventWorker.Reset();
}

void GameEventsManager::EndEverything() {
    _disposable.Dispose();
    _pendingFinalKill.reset();
    if (_gameEventWorker) {
        DestroyCurrentWorker();
        RestorePhysicsStep();
    }
    // Published even when nothing was running, so listeners must accept nullptr at any time.
    _onGameEventEnded.Publish(nullptr);
}

}  // namespace game
