// The craft the soldier waits in on the main menu and drops from at every
// level start. It hovers over the current chunk's start; on the main menu the
// soldier stands on its deck (and bobs with it), at level start he falls out
// to the chunk's start while the ship dips and then climbs away. It is shown
// only in the listed game states. While he falls his moving state is
// Transporting, so his navigation agent is off and cannot pull him onto the
// mesh mid-air; a fall still running when drawing begins is finished at once.
#pragma once

#include <vector>

#include "engine/core/Ref.h"
#include "engine/math/Curve.h"
#include "engine/math/Vector3.h"
#include "engine/rx/SubscriptionGroup.h"
#include "engine/tween/Tween.h"
#include "game/core/GameStates.h"
#include "game/world/LevelObjectBase.h"
#include "game/world/carriers/ActorRide.h"

namespace eng {
class GameObject;
class Transform;
}  // namespace eng

namespace game {

class Player;

class DropShip : public LevelObjectBase {
public:
    LevelObjectTypes GetLevelObjectType() const override { return LevelObjectTypes::Simple; }

    /// Where the soldier stands on the main menu, facing along it (nullptr when not authored).
    eng::Transform* PlayerPoint() const { return _playerPoint.Get(); }
    /// Hovers over the current chunk's start (the session's DropShipSpawnOffset above it) and
    /// stands player (when given) on the deck at the player point, facing along it.
    void TakeAboard(Player* player);
    /// Drops the session's soldier to the current chunk's start (the world origin without one).
    void StartDrop();
    /// True while the soldier is falling.
    bool IsDropping() const { return _ride.Active(); }
    /// Where the ship hovers: the session's spawn offset above the current chunk's start.
    eng::Vector3 HoverPosition() const;

    void OnAfterRentFromPool() override;
    void OnReturnToPool() override;
    void OnDestroy() override;
    void Reflect(eng::Fields& f) override;

private:
    void OnGameState(GameStates state);
    void ShowFor(GameStates state);
    /// Lands a fall still running where it was going.
    void FinishDrop();
    /// Kills the dip and departure and puts the craft back at its hover pose.
    void ResetFlight();
    void StartFlight();
    Player* SessionPlayer() const;
    bool IsAboard(const Player& player) const;
    eng::Vector3 DropTarget() const;

    eng::Ref<eng::GameObject> _visualRoot;
    eng::Ref<eng::Transform> _playerPoint;
    float _fallDuration = 1;  ///< Seconds of the soldier's fall. [Limit: >= 0] [Units: s]
    eng::Curve _fallMoveCurve = eng::Curve::EaseInOut(0, 0, 1, 1);
    eng::Curve _fallRotateCurve = eng::Curve::EaseInOut(0, 0, 1, 1);
    std::vector<GameStates> _showOnGameStates{GameStates::MainMenu, GameStates::LevelStart};
    /// Moved by the dip and the departure (none: the craft keeps still).
    eng::Ref<eng::Transform> _flightRoot;
    eng::Vector3 _dipOffset{0, -0.8f, 0};  ///< Local offset the craft sinks to as he jumps. [Units: m]
    float _dipDuration = 0.35f;            ///< [Limit: >= 0] [Units: s]
    eng::Vector3 _departOffset{0, 7, 12};  ///< Local offset it climbs away to after the fall. [Units: m]
    float _departDuration = 1.2f;          ///< [Limit: >= 0] [Units: s]

    eng::SubscriptionGroup _compositeDisposable;  ///< This rent's game-state subscription.
    ActorRide _ride;
    eng::Tween _flight;
};

}  // namespace game
