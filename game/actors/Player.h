// The soldier the user controls. In play he walks by himself along the path
// drawn during Draw: every frame he asks the input manager for a flat steering
// direction, moves his navigation agent by it and turns towards his walking
// direction. He stops when the path is used up. The session creates him,
// places him at each chunk's start, follows his death and hands him control.
#pragma once

#include "engine/math/Curve.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/rx/ObservableValue.h"
#include "engine/tween/Ease.h"
#include "game/actors/Actor.h"
#include "game/core/GameStates.h"

namespace game {

class AbilityController;
class InputManager;
class SingleTargetWeaponController;
class WeaponController;

class Player : public Actor {
public:
    enum class ControlStates : int32_t {
        None = 0,    ///< No steering input this frame.
        Input = 1,   ///< Steered by the input manager.
        Script = 2,  ///< Driven by a script; the input leaves the control state alone.
    };

    const eng::ReadOnlyObservableValue<ControlStates>& ControlState() const { return _controlState; }
    void SetControlState(ControlStates state) { _controlState.SetValue(state); }
    /// Teleports: the agent is warped there, or the transform moved without an agent.
    void MoveToPosition(const eng::Vector3& pos);
    /// Ignored outside the Game state; otherwise an actor's damage.
    void MakeDamage(int damageAmount, const eng::Vector3& damagePos, const eng::Vector3& damageDir) override;
    using Actor::MakeDamage;

    /// Where the body is turning to face (zero: nowhere in particular).
    eng::Vector3 LookTargetDirection() const { return _lookTargetDirection; }
    /// Unit walking direction on the ground.
    eng::Vector3 MoveDir() const { return _moveDir; }
    /// Last steering input.
    eng::Vector2 Handling() const { return _handling; }

    /// The controller of his weapons, or nullptr when he carries none.
    game::WeaponController* WeaponController() const { return _weaponController.Get(); }
    /// The controller of his ability (the power wave), or nullptr when he has none.
    game::AbilityController* AbilityController() const { return _abilityController.Get(); }

    void OnCreate() override;
    void OnBeforeRentFromPool() override;
    void Update() override;
    void LateUpdate() override;
    void OnDestroy() override;
    void Reflect(eng::Fields& f) override;

private:
    void OnGameStateChanged(GameStates state);
    void Steer();
    void UpdateLookDirection(float dt);
    void Turn();
    float TurnSpeed() const;
    InputManager* Input();
    /// True once a step of `step` metres has made less than a fifth of it for a quarter second.
    bool PressedAgainstSomething(float step, float moved);

    // Authored
    float _movingRotationSpeed = 700;     ///< Degrees per second while walking. [Limit: >= 0]
    eng::Curve _rotationSpeedByDistance;  ///< Degrees per second by distance to the target, standing.
    bool _rotationEnabled = false;        ///< Master switch of turning.
    bool _rotatePlayerToTarget = true;
    bool _rotateToEachTarget = true;
    float _handlingDetectThreshold = 0.05f;  ///< Steering shorter than this is no input. [Limit: >= 0]
    eng::Ref<game::AbilityController> _abilityController;
    float _levelEndRotateTime = 0.5f;  ///< Seconds of the final turn at the level end.
    eng::Ease _levelEndRotateEasing = eng::Ease::Unset;
    eng::Curve _slowMoMovingSpeedMult = eng::Curve::Constant(0, 1, 1);  ///< Speed factor by time scale.
    float _targetOffRotationSmoothTime = 0.2f;                          ///< Seconds.

    // Run time
    eng::Ref<InputManager> _inputManager;
    eng::Ref<game::WeaponController> _weaponController;
    eng::Ref<SingleTargetWeaponController> _singleTargetWeaponController;
    eng::Vector2 _handling = eng::Vector2::Zero();
    eng::Vector3 _moveDir = eng::Vector3::Forward();
    float _blockedTime = 0;  ///< Seconds of game time the agent has made no headway.
    eng::Vector3 _lookTargetDirection = eng::Vector3::Zero();
    eng::Vector3 _lookSmoothVel = eng::Vector3::Zero();
    eng::ObservableValue<ControlStates> _controlState{ControlStates::None};
    eng::Subscription _finalRotatingDisposable;
    GameStates _gameState = GameStates::None;
};

}  // namespace game
