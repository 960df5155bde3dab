// One actor carried by a tween (a transporter trip, the drop from the ship, a
// carrier flight). While the ride lasts the actor is in a carried moving state,
// so its navigation agent is off and cannot snap it back onto the mesh. The
// ride ends when its owner lands it, aborts it, or the actor goes back to its
// pool: then the tween dies with it, so a reused actor is never dragged to an
// old destination, and the actor stands again.
#pragma once

#include "engine/core/Ref.h"
#include "engine/rx/Subscription.h"
#include "engine/tween/Tween.h"
#include "game/actors/MovingStates.h"

namespace game {

class Actor;

class ActorRide {
public:
    ActorRide() = default;
    ActorRide(const ActorRide&) = delete;
    ActorRide& operator=(const ActorRide&) = delete;
    ~ActorRide() { Abort(); }

    /// Puts actor in the carried state and follows its return to the pool; a ride already running
    /// is aborted first.
    void Begin(Actor& actor, MovingStates carriedState);
    /// The tween that moves the rider; killed when the ride is aborted.
    void SetTween(eng::Tween tween) { _tween = tween; }
    /// Ends the ride where the rider is: it stands again (the tween is left to finish).
    void Land();
    /// Kills the tween and stands the rider where it is.
    void Abort();

    bool Active() const { return _active; }
    /// The actor being carried, or nullptr.
    Actor* Rider() const { return _active ? _actor.Get() : nullptr; }
    const eng::Tween& Motion() const { return _tween; }

private:
    void Release();

    eng::Ref<Actor> _actor;
    eng::Tween _tween;
    eng::Subscription _returned;
    bool _active = false;
};

}  // namespace game
