#include "game/world/carriers/ActorRide.h"

#include "game/actors/Actor.h"

namespace game {

void ActorRide::Begin(Actor& actor, MovingStates carriedState) {
    Abort();
    _actor.Reset(&actor);
    _active = true;
    actor.SetMovingState(carriedState);
    // The pool re-parents and parks the actor before this runs; only the ride is left to stop.
    _returned = actor.OnReturnToPoolAsObservable().Subscribe([this] { Abort(); });
}

void ActorRide::Land() {
    Actor* actor = Rider();
    Release();
    if (actor) actor->SetMovingState(MovingStates::Idle);
}

void ActorRide::Abort() {
    if (!_active) return;
    eng::Tween tween = _tween;
    Land();
    tween.Kill();
}

void ActorRide::Release() {
    _active = false;
    _returned.Dispose();
    _actor.Reset();
    _tween = eng::Tween();
}

}  // namespace game
