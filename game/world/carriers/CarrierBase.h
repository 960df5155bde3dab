// A craft that flies the soldier from one chunk to the next: it flies in to
// him, holds while he hooks on, carries him to the next chunk's start, holds
// while he lets go, and flies off. One tween sequence does it all and is
// handed to the caller. While he hangs on he is in RopeFlight (agent off); if
// he goes back to his pool mid-flight the flight ends there.
#pragma once

#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Curve.h"
#include "engine/math/Vector3.h"
#include "engine/tween/Sequence.h"
#include "game/world/carriers/ActorRide.h"

namespace eng {
class GameObject;
class Transform;
}  // namespace eng

namespace game {

class GameManager;
class Player;

class CarrierBase : public eng::Component {
public:
    /// Starts the flight of player to nextChunkStartPos; middleFlightAction runs the first time he
    /// comes within 5 m of nextMiddlePos. Missing actions are skipped. Returns the sequence.
    eng::Sequence Flight(Player& player, const eng::Vector3& nextChunkStartPos,
                         const eng::Vector3& nextMiddlePos, std::function<void()> onPickupAction,
                         std::function<void()> onPutDownAction, std::function<void()> middleFlightAction);
    /// True once the current flight has passed near its middle point.
    bool MiddlePosReached() const { return middlePosReached; }
    /// Stops a flight in progress: the soldier lets go where he is and the craft hides.
    void StopFlight();

    void OnCreate() override;
    void OnDisable() override;
    void OnDestroy() override;
    void Reflect(eng::Fields& f) override;

private:
    void PickUp(Player& player, const std::function<void()>& onPickupAction);
    void PutDown(const std::function<void()>& onPutDownAction);
    void Carry(const eng::Vector3& nextMiddlePos, const std::function<void()>& middleFlightAction);
    void Show(bool show);

    eng::Ref<eng::GameObject> _visualRoot;
    eng::Ref<eng::Transform> _playerMountTransform;
    float _pickUpFlyInTime = 2;                     ///< [Limit: >= 0] [Units: s]
    float _pickUpDuration = 1;                      ///< [Limit: >= 0] [Units: s]
    float _mainFlightDuration = 5;                  ///< [Limit: >= 0] [Units: s]
    float _putDownDuration = 1;                     ///< [Limit: >= 0] [Units: s]
    float _putDownUpFlyOutTime = 2;                 ///< [Limit: >= 0] [Units: s]
    eng::Vector3 _pickUpFlyInOffsetPos{0, 0, -15};  ///< Where the mount starts, from the soldier. [Units: m]
    eng::Vector3 _putDownUpFlyOutOffsetPos{30, 0,
                                           0};  ///< Where it leaves to, from the put-down point. [Units: m]
    eng::Curve _pickUpFlyInCurve = eng::Curve::EaseInOut(0, 0, 1, 1);
    eng::Curve _mainFlightCurve = eng::Curve::EaseInOut(0, 0, 1, 1);
    eng::Curve _putDownFlyOutCurve = eng::Curve::EaseInOut(0, 0, 1, 1);
    eng::Ref<GameManager> _gameManager;
    bool middlePosReached = false;

    ActorRide _ride;
    eng::Sequence _sequence;
};

}  // namespace game
