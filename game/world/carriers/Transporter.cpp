/*
 * Moves actors between two end points by tween, keeping one ride object for each trip. An end's
 * trigger component calls in with the actor; the ride begins, the tween runs, and its completion
 * trims the rider's path, lands him and drops the ride. Disabling or destroying the transporter
 * aborts whatever is still running. The ride list is shared by all these steps.
 */
#include "game/world/carriers/Transporter.h"

#include <algorithm>

#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tween.h"
#include "game/actors/Actor.h"
#include "game/world/carriers/RidePath.h"
#include "game/world/carriers/TransporterPoint.h"

namespace game {

void Transporter::Reflect(eng::Fields& f) {
    f("_direction", _direction);
    f("_ease", _ease);
    f("_easeCurve", _easeCurve);
    f("_duration", _duration);
    f("_startPoint", _startPoint);
    f("_endPoint", _endPoint);
    f("_startTransporterPoint", _startTransporterPoint);
    f("_endTransporterPoint", _endTransporterPoint);
}

TransporterPoint* Transporter::TakePoint(eng::Transform* end) {
    if (!end) return nullptr;
    TransporterPoint* point = end->GameObject().GetComponent<TransporterPoint>();
    // A point already on the end is reused, and Init makes this transporter its owner.
    if (!point) point = end->GameObject().AddComponent<TransporterPoint>();
    point->Init(this);
    return point;
}

void Transporter::OnCreate() {
    _startTransporterPoint.Reset(TakePoint(_startPoint.Get()));
    _endTransporterPoint.Reset(TakePoint(_endPoint.Get()));
}

void Transporter::Transport(Actor& actor, const TransporterPoint& fromPoint) {
    // The entry end is told by identity: the start point sends the actor to _endPoint, and any
    // other point sends him to _startPoint.
    const bool fromStart = &fromPoint == _startTransporterPoint.Get();
    eng::Transform* destination = fromStart ? _endPoint.Get() : _startPoint.Get();
    if (!destination || !CarriesFrom(_direction, fromStart)) return;

    std::erase_if(_rides, [](const auto& ride) { return !ride->Active(); });  // riders returned meanwhile
    // Rides are held by pointer so that their addresses survive growth of the list; the completion
    // callback keeps such an address.
    auto& ride = *_rides.emplace_back(std::make_unique<ActorRide>());
    ride.Begin(actor, MovingStates::Transporting);
    eng::Tween trip = eng::Tween::Move(actor.Transform(), destination->Position(), std::max(0.0f, _duration));
    if (_ease != eng::Ease::Unset) {
        trip.SetEase(_ease);
    } else {
        trip.SetEase(_easeCurve);
    }
    trip.SetLink(GameObject());
    ActorRide* ridePtr = &ride;
    trip.OnComplete([this, ridePtr] { Arrive(ridePtr); });
    ride.SetTween(trip);
}

void Transporter::Arrive(ActorRide* ride) {
    auto found =
        std::find_if(_rides.begin(), _rides.end(), [ride](const auto& r) { return r.get() == ride; });
    // The address is only compared until it is found in the list, so a ride already removed is
    // never dereferenced.
    if (found == _rides.end()) return;
    // Points behind the rider go before he is landed, so he does not set off back towards them.
    if (Actor* rider = ride->Rider()) ResumePathAfterRide(*rider);
    ride->Land();
    _rides.erase(found);
}

int Transporter::RidesInProgress() const {
    return static_cast<int>(
        std::count_if(_rides.begin(), _rides.end(), [](const auto& ride) { return ride->Active(); }));
}

void Transporter::StopAllRides() {
    // Moved out first: aborting a ride stands its rider, and nothing may add to the list meanwhile.
    std::vector<std::unique_ptr<ActorRide>> rides = std::move(_rides);
    // An Arrive that runs during the aborts finds an empty list and returns.
    _rides.clear();
    for (auto& ride : rides)
        ride->Abort();
}

// A transporter put away (returned with its chunk, switched off) leaves its riders where they are.
void Transporter::OnDisable() {
    StopAllRides();
}

void Transporter::OnDestroy() {
    StopAllRides();
}

}  // namespace game
