// Turns input into the direction the player walks by. Normally it steers along
// the path drawn during Draw: it drops the points the player has reached and
// points him at the next one. In direct-control mode it reads the active
// on-screen joystick instead. It also publishes whether a finger is on the
// screen, which the session uses to speed play up while one is held. While the
// soldier sits in a seat it shows the seat's joystick, whatever the mode.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/rx/ObservableList.h"
#include "engine/rx/ObservableValue.h"
#include "engine/rx/SubscriptionGroup.h"
#include "game/input/JoystickTypes.h"

namespace eng {
class Joystick;
}

namespace game {

class GameManager;
class JoystickSwitcher;
class SplineDrawInput;

class InputManager : public eng::Component {
public:
    /// The flat steering direction (x, z): the joystick's in direct mode (zero without one), else
    /// towards the next unreached path point (zero without a player or a path).
    eng::Vector2 Direction();
    /// Removes the front points closer than the reached distance to playerPos, then returns the
    /// (x, z) of the unit 3D direction to the first one left; zero when none is left.
    /// What a seated soldier steers by: the active joystick's direction in either mode (zero
    /// without one). The path's direction would not do: the seat's own turning never changes it.
    eng::Vector2 SeatDirection() const;
    eng::Vector2 GetMovementDir(eng::ObservableList<eng::Vector3>& points, const eng::Vector3& playerPos);
    /// The switcher's active joystick, nullptr without one.
    eng::Joystick* GetCurrentJoystick() const;
    SplineDrawInput* GetSplineDrawInput();
    /// At least one finger is on the screen.
    const eng::ReadOnlyObservableValue<bool>& HasTouches() const { return _hasTouches; }

    bool DirectControl() const { return _directControl; }
    void SetDirectControl(bool on) { _directControl = on; }
    float ReachedPointDist() const { return _reachedPointDist; }

    /// Before the player, who reads Direction in his Update.
    int ExecutionOrder() const override { return -50; }
    void OnCreate() override;
    void Update() override;
    void OnDestroy() override;
    /// "_directControl", "_reachedPointDist" (metres, > 0), "_splineDrawInput", "_seatJoystickType".
    void Reflect(eng::Fields& f) override;

private:
    void OnSeatChanged(bool seated);
    JoystickSwitcher* Switcher() const;

    bool _directControl = false;
    float _reachedPointDist = 0.3f;  ///< A path point closer than this counts as reached. [Limit: > 0]
    eng::Ref<SplineDrawInput> _splineDrawInput;
    JoystickTypes _seatJoystickType = JoystickTypes::Floating;  ///< Shown while a seat is held.
    JoystickTypes _typeBeforeSeat = JoystickTypes::None;
    /// Searched again while empty: the HUD holding it may be built after the manager.
    mutable eng::Ref<JoystickSwitcher> _joystickSwitcher;
    eng::Ref<GameManager> _gameManager;
    eng::ObservableValue<bool> _hasTouches{false};
    eng::SubscriptionGroup _compositeDisposable;
};

}  // namespace game
