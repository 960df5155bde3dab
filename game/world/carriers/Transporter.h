// Carries any actor between two end points: an actor walking into one end's
// trigger is moved to the other end over a set time, if the transporter goes
// that way (a lift, a moving walkway, a cable car). Several actors may ride at
// once. A ride ends on arrival, when the rider goes back to its pool, or when
// the transporter itself is disabled or returned; the rider then stands where
// it is.
#pragma once

#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Curve.h"
#include "engine/tween/Ease.h"
#include "game/world/carriers/ActorRide.h"
#include "game/world/carriers/Directions.h"

namespace game {

class Actor;
class TransporterPoint;

class Transporter : public eng::Component {
public:
    /// Carries actor from fromPoint to the other end when the direction allows it.
    void Transport(Actor& actor, const TransporterPoint& fromPoint);
    /// Actors being carried now.
    int RidesInProgress() const;
    TransporterPoint* StartTransporterPoint() const { return _startTransporterPoint.Get(); }
    TransporterPoint* EndTransporterPoint() const { return _endTransporterPoint.Get(); }

    void OnCreate() override;
    void OnDisable() override;
    void OnDestroy() override;
    void Reflect(eng::Fields& f) override;

private:
    /// The point on end (adding one when it has none), owned by this transporter.
    TransporterPoint* TakePoint(eng::Transform* end);
    void Arrive(ActorRide* ride);
    void StopAllRides();

    Directions _direction = Directions::Forward;
    eng::Ease _ease = eng::Ease::Unset;  ///< Unset: eased by _easeCurve.
    eng::Curve _easeCurve = eng::Curve::EaseInOut(0, 0, 1, 1);
    float _duration = 1;  ///< One trip. [Limit: >= 0] [Units: s]
    eng::Ref<eng::Transform> _startPoint;
    eng::Ref<eng::Transform> _endPoint;
    eng::Ref<TransporterPoint> _startTransporterPoint;
    eng::Ref<TransporterPoint> _endTransporterPoint;

    std::vector<std::unique_ptr<ActorRide>> _rides;
};

}  // namespace game
