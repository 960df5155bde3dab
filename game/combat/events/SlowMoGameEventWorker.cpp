/*
 * Turns the remaining time of a slow-motion event into a time scale and hands it to the session.
 * Listed actors feed one flag: a death drops its actor from the list, and an empty list sets
 * _forceExitSlowMo, which the next update reads before any other phase. Destroying the worker
 * drops the subscriptions first, then restores the normal speed and physics step.
 */
#include "game/combat/events/SlowMoGameEventWorker.h"

#include <algorithm>

#include "engine/core/Fields.h"
#include "engine/core/Time.h"
#include "engine/math/Mathf.h"
#include "game/actors/Actor.h"
#include "game/actors/Player.h"
#include "game/core/GameManager.h"
#include "game/core/GameModel.h"

namespace game {

void SlowMoGameEventWorker::Reflect(eng::Fields& f) {
    GameEventWorkerBase::Reflect(f);
    f("_workngTimeScale", _workngTimeScale);
    f("_inDuration", _inDuration);
    f("_outDuration", _outDuration);
    f("_timescaleInCurve", _timescaleInCurve);
    f("_timescaleOutCurve", _timescaleOutCurve);
}

bool SlowMoGameEventWorker::AddActor(Actor* actor) {
    if (!actor || dynamic_cast<Player*>(actor)) return false;
    for (const auto& listed : _actors) {
        if (listed.Get() == actor) return false;
    }
    // Listed before the subscription is made, so a death reported afterwards finds the entry to
    // remove.
    _actors.emplace_back(actor);
    eng::Ref<Actor> ref(actor);
    actor->IsDeadValue()
        .SubscribeChanges([this, ref](const bool& dead) {
            if (!dead) return;
            RemoveActor(ref.Get());
            AnyActorExist();
        })
        .AddTo(_actorSubscriptions);
    return true;
}

void SlowMoGameEventWorker::RemoveActor(Actor* actor) {
    // Also drops entries whose actor is gone. It leaves the exit flag alone, so AnyActorExist has
    // to follow for an emptied list to end the slow motion.
    std::erase_if(_actors,
                  [actor](const eng::Ref<Actor>& listed) { return !listed || listed.Get() == actor; });
}

bool SlowMoGameEventWorker::AnyActorExist() {
    std::erase_if(_actors, [](const eng::Ref<Actor>& listed) { return !listed; });
    if (_actors.empty()) _forceExitSlowMo = true;
    return !_actors.empty();
}

float SlowMoGameEventWorker::OutScale(float t) const {
    // With _outDuration 2 and 0.5 s left the share is 0.25, so the curve is read from 1 down to 0.
    // A zero duration skips the division and reads the curve at 0.
    const float share = _outDuration > 0 ? eng::Mathf::Clamp01(t / _outDuration) : 0.f;
    return _timescaleOutCurve.Evaluate(share);
}

void SlowMoGameEventWorker::OnWorkerUpdate(float) {
    // Counted in unscaled time, as the slowed clock would stretch the in phase. Refill leaves this
    // total alone, which is why a repeated alert does not ease in again.
    _totalLifeTime += eng::Time::UnscaledDeltaTime();
    const float left = std::max(0.f, _duration - _lifetime);
    if (_forceExitSlowMo) {
        _subState = SubState::Out;
        ApplyTimeScale(OutScale(left));
    } else if (_inDuration > 0 && _totalLifeTime <= _inDuration) {
        _subState = SubState::In;
        ApplyTimeScale(_timescaleInCurve.Evaluate(eng::Mathf::Clamp01(_totalLifeTime / _inDuration)));
    } else if (left < _outDuration) {
        _subState = SubState::Out;
        ApplyTimeScale(OutScale(left));
    } else {
        _subState = SubState::Working;
        ApplyTimeScale(_workngTimeScale);
    }
}

void SlowMoGameEventWorker::ApplyTimeScale(float timeScale) {
    // The session owns the engine's time scale and its physics step; slow motion asks it.
    if (GameManager* manager = GameManager::Instance()) manager->SetTimeScale(std::max(0.f, timeScale));
}

void SlowMoGameEventWorker::OnDestroy() {
    _actorSubscriptions.Clear();
    _actors.clear();
    if (GameManager* manager = GameManager::Instance()) {
        // Back to the speed the session plays at: the play speed during a fight, 1 elsewhere.
        const bool playing = manager->GameState().Value() == GameStates::Game;
        manager->SetTimeScale(playing ? manager->Config().GameTimeScaleDefault : 1.f);
    }
    // Set after the time scale, so the default physics step is the last one written.
    eng::Time::SetFixedDeltaTime(GameModel::DefaultFixedTimeStamp);
    GameEventWorkerBase::OnDestroy();
}

}  // namespace game
