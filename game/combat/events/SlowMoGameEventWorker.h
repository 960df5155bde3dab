// Slow motion: eases the game's time scale down over the in phase, holds it at
// the working scale, and eases it back up over the out phase at the end of its
// duration. Each alert refills the duration (the in phase is not played again).
// It keeps the enemies that caused it; when the last of them dies it goes
// straight into the out phase. Their dead flags are watched by the worker
// itself, so nothing of a finished slow motion reaches an enemy's next life.
#pragma once

#include <vector>

#include "engine/core/Ref.h"
#include "engine/math/Curve.h"
#include "engine/rx/SubscriptionGroup.h"
#include "game/combat/events/GameEventWorkerBase.h"

namespace game {

class Actor;

class SlowMoGameEventWorker final : public GameEventWorkerBase {
public:
    enum class SubState : int32_t { Idle = 0, In = 1, Working = 2, Out = 3 };

    /// Lists actor and watches its death; false for the player, a missing or an already listed actor.
    bool AddActor(Actor* actor);
    void RemoveActor(Actor* actor);
    /// True while a listed actor lives; once the list is empty the out phase is forced.
    bool AnyActorExist();
    /// Starts the duration over (the alert came again).
    void Refill() { _lifetime = 0; }

    SubState GetSubState() const { return _subState; }
    bool ForceExitSlowMo() const { return _forceExitSlowMo; }
    int ActorsCount() const { return static_cast<int>(_actors.size()); }

    void OnDestroy() override;
    void Reflect(eng::Fields& f) override;

protected:
    void OnWorkerUpdate(float durationPercent) override;

private:
    /// Time scale for the out phase with t seconds left.
    float OutScale(float t) const;
    void ApplyTimeScale(float timeScale);

    float _workngTimeScale = 0.2f;  ///< Time scale of the hold phase. [Limit: >= 0]
    float _inDuration = 1;          ///< Unscaled seconds of the in phase. [Limit: >= 0; 0 skips it]
    float _outDuration = 1;         ///< Unscaled seconds of the out phase. [Limit: >= 0; 0 skips it]
    eng::Curve _timescaleInCurve = eng::Curve::Constant(0, 1, 1);  ///< Time scale by in-phase progress 0..1.
    eng::Curve _timescaleOutCurve =
        eng::Curve::Constant(0, 1, 1);  ///< Time scale by time left, 1 at the start.

    std::vector<eng::Ref<Actor>> _actors;
    eng::SubscriptionGroup _actorSubscriptions;  ///< The listed actors' dead flags.
    SubState _subState = SubState::Idle;
    float _totalLifeTime = 0;
    bool _forceExitSlowMo = false;
};

}  // namespace game
