/*
 * Builds a whole flight as one tween sequence that moves the mount point, with callbacks in
 * between that attach the player, keep him on the mount and release him. The ride object holds the
 * player's carried state from PickUp to PutDown and shares the sequence, so aborting the ride also
 * kills the flight. StopFlight is the common way out, used before a new flight and when the
 * component is disabled or destroyed.
 */
#include "game/world/carriers/CarrierBase.h"

#include <algorithm>

#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/tween/Tween.h"
#include "game/actors/Player.h"
#include "game/core/GameManager.h"

namespace game {
namespace {

// How close the soldier must come to the middle point for the middle-flight action.
constexpr float kMiddleReachDistance = 5;

// Keeps authored durations usable as tween times: -1 becomes 0, and 2 stays 2.
float Seconds(float authored) {
    return std::max(0.0f, authored);
}

}  // namespace

void CarrierBase::Reflect(eng::Fields& f) {
    f("_visualRoot", _visualRoot);
    f("_playerMountTransform", _playerMountTransform);
    f("_pickUpFlyInTime", _pickUpFlyInTime);
    f("_pickUpDuration", _pickUpDuration);
    f("_mainFlightDuration", _mainFlightDuration);
    f("_putDownDuration", _putDownDuration);
    f("_putDownUpFlyOutTime", _putDownUpFlyOutTime);
    f("_pickUpFlyInOffsetPos", _pickUpFlyInOffsetPos);
    f("_putDownUpFlyOutOffsetPos", _putDownUpFlyOutOffsetPos);
    f("_pickUpFlyInCurve", _pickUpFlyInCurve);
    f("_mainFlightCurve", _mainFlightCurve);
    f("_putDownFlyOutCurve", _putDownFlyOutCurve);
}

void CarrierBase::OnCreate() {
    _gameManager.Reset(GameManager::Instance());
}

// Touches the object only when its state differs, so repeated calls do not toggle it.
void CarrierBase::Show(bool show) {
    if (eng::GameObject* root = _visualRoot.Get(); root && root->ActiveSelf() != show) root->SetActive(show);
}

eng::Sequence CarrierBase::Flight(Player& player, const eng::Vector3& nextChunkStartPos,
                                  const eng::Vector3& nextMiddlePos, std::function<void()> onPickupAction,
                                  std::function<void()> onPutDownAction,
                                  std::function<void()> middleFlightAction) {
    // An earlier flight is ended first. This also hides the craft, so Show(true) has to come
    // later.
    StopFlight();
    eng::Transform* mount = _playerMountTransform.Get();
    const eng::Vector3 p = player.Transform().Position();
    Show(true);
    middlePosReached = false;
    Transform().SetPosition(p);
    // The offset is in world space: with the soldier at (0, 0, 10) and an offset of (0, 0, -15),
    // the mount starts at (0, 0, -5) and flies to (0, 0, 10). It is placed after the carrier,
    // whose own move would shift a mount parented under it.
    if (mount) mount->SetPosition(p + _pickUpFlyInOffsetPos);

    eng::Ref<Player> rider(&player);
    eng::Sequence sequence = eng::Sequence::Create();
    if (mount) {
        sequence.Append(eng::Tween::Move(*mount, p, Seconds(_pickUpFlyInTime)).SetEase(_pickUpFlyInCurve));
    } else {
        sequence.AppendInterval(Seconds(_pickUpFlyInTime));
    }
    sequence.AppendInterval(Seconds(_pickUpDuration)).AppendCallback([this, rider, onPickupAction] {
        // A player gone by now is not picked up and the pick-up action is skipped, but the
        // sequence itself goes on.
        if (Player* soldier = rider.Get()) PickUp(*soldier, onPickupAction);
    });
    if (mount) {
        sequence.Append(eng::Tween::Move(*mount, nextChunkStartPos, Seconds(_mainFlightDuration))
                            .SetEase(_mainFlightCurve)
                            .OnUpdate([this, nextMiddlePos, middleFlightAction] {
                                Carry(nextMiddlePos, middleFlightAction);
                            }));
    } else {
        sequence.AppendInterval(Seconds(_mainFlightDuration));
    }
    sequence.AppendInterval(Seconds(_putDownDuration)).AppendCallback([this, onPutDownAction] {
        PutDown(onPutDownAction);
    });
    if (mount) {
        sequence.Append(eng::Tween::Move(*mount, nextChunkStartPos + _putDownUpFlyOutOffsetPos,
                                         Seconds(_putDownUpFlyOutTime))
                            .SetEase(_putDownFlyOutCurve));
    } else {
        sequence.AppendInterval(Seconds(_putDownUpFlyOutTime));
    }
    sequence.AppendCallback([this] { Show(false); });
    sequence.SetLink(GameObject());
    _sequence = sequence;
    return sequence;
}

void CarrierBase::PickUp(Player& player, const std::function<void()>& onPickupAction) {
    if (onPickupAction) onPickupAction();
    player.Transform().SetRotation(
        eng::Quaternion::LookRotation(eng::Vector3::Forward(), eng::Vector3::Up()));
    // Begin comes before SetTween because it aborts any running ride, which clears the stored
    // tween. From here on, a return to the pool kills the whole sequence.
    _ride.Begin(player, MovingStates::RopeFlight);
    _ride.SetTween(_sequence);
    if (eng::Transform* mount = _playerMountTransform.Get()) player.Transform().SetParent(mount, true);
}

// Runs on each update of the main move and does nothing without a rider. Zeroing the local
// position holds him exactly on the mount. The middle action fires once per flight, at a distance
// of 5 m or less; the flag is set before the call.
void CarrierBase::Carry(const eng::Vector3& nextMiddlePos, const std::function<void()>& middleFlightAction) {
    Actor* rider = _ride.Rider();
    if (!rider) return;
    rider->Transform().SetLocalPosition(eng::Vector3::Zero());
    if (middlePosReached) return;
    if (eng::Vector3::Distance(rider->Transform().Position(), nextMiddlePos) > kMiddleReachDistance) return;
    middlePosReached = true;
    if (middleFlightAction) middleFlightAction();
}

void CarrierBase::PutDown(const std::function<void()>& onPutDownAction) {
    if (onPutDownAction) onPutDownAction();
    // Read before Land, which clears the rider. Land is used rather than Abort because the
    // sequence must live on for the fly-out.
    Actor* rider = _ride.Rider();
    _ride.Land();
    if (rider) rider->Transform().SetParent(nullptr, true);
}

void CarrierBase::StopFlight() {
    Actor* rider = _ride.Rider();
    // Detached before Abort, after which the ride no longer knows him. The parent is compared
    // first because the pool may already have moved him elsewhere, and that parent must be kept.
    if (rider && rider->Transform().Parent() == _playerMountTransform.Get())
        rider->Transform().SetParent(nullptr, true);
    _ride.Abort();
    // The ride holds the sequence only between pick-up and put-down; this kill covers the fly-in
    // and fly-out as well.
    _sequence.Kill();
    _sequence = eng::Sequence();
    if (_visualRoot) Show(false);
}

void CarrierBase::OnDisable() {
    StopFlight();
}

void CarrierBase::OnDestroy() {
    StopFlight();
}

}  // namespace game
