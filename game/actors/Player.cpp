#include "game/actors/Player.h"

#include <algorithm>

#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/rx/Scheduler.h"
#include "engine/tween/Tween.h"
#include "game/actors/ActorStats.h"
#include "game/actors/abilities/AbilityController.h"
#include "game/combat/controllers/SingleTargetWeaponController.h"
#include "game/combat/controllers/WeaponController.h"
#include "game/core/GameManager.h"
#include "game/core/GameModel.h"
#include "game/input/InputManager.h"

namespace game {
namespace {

// The level-end turn waits this long (scaled seconds) before the soldier faces the camera.
constexpr double kLevelEndTurnDelay = 2.0;

GameStates CurrentGameState() {
    GameManager* manager = GameManager::Instance();
    return manager ? manager->GameState().Value() : GameStates::None;
}

}  // namespace

InputManager* Player::Input() {
    if (!_inputManager) {
        if (GameManager* manager = GameManager::Instance()) _inputManager.Reset(manager->GetInputManager());
    }
    return _inputManager.Get();
}

void Player::MoveToPosition(const eng::Vector3& pos) {
    if (eng::NavMeshAgent* agent = NavMeshAgent()) {
        agent->Warp(pos);
    } else {
        Transform().SetPosition(pos);
    }
}

void Player::MakeDamage(int damageAmount, const eng::Vector3& damagePos, const eng::Vector3& damageDir) {
    if (CurrentGameState() != GameStates::Game) return;
    Actor::MakeDamage(damageAmount, damagePos, damageDir);
}

void Player::OnCreate() {
    _fraction = Fractions::Light;
    Actor::OnCreate();
    // The soldier turns by his own rules (towards the path or the aim), not along the agent's velocity.
    if (eng::NavMeshAgent* agent = NavMeshAgent()) agent->SetUpdateRotation(false);
    Input();
    _weaponController.Reset(GameObject().GetComponent<game::WeaponController>());
    _singleTargetWeaponController.Reset(dynamic_cast<SingleTargetWeaponController*>(_weaponController.Get()));
    _moveDir = Transform().Forward();
    if (GameModel* model = GameModel::Instance()) {
        model->GetBoolParam(GameParams::RunAndFireEnabled)
            .Subscribe([this](const bool& enabled) {
                if (game::WeaponController* controller = _weaponController.Get())
                    controller->CanAttackWhileMoves = enabled;
            })
            .AddTo(_compositeDisposable);
        model->GetBoolParam(GameParams::RunAndFireMeleeEnabled)
            .Subscribe([this](const bool& enabled) {
                if (game::WeaponController* controller = _weaponController.Get())
                    controller->CanMeleeWhileMoves = enabled;
            })
            .AddTo(_compositeDisposable);
    }
    if (GameManager* manager = GameManager::Instance()) {
        manager->GameStateChangedAsObservable()
            .Subscribe([this](const GameStates& state) { OnGameStateChanged(state); })
            .AddTo(_compositeDisposable);
        // A player rented inside a state change does not hear that change: take it up now.
        OnGameStateChanged(manager->GameState().Value());
    }
}

void Player::OnDestroy() {
    _finalRotatingDisposable.Dispose();
    Actor::OnDestroy();
}

void Player::OnGameStateChanged(GameStates state) {
    _finalRotatingDisposable.Dispose();
    _gameState = state;
    eng::NavMeshAgent* agent = NavMeshAgent();
    if (state == GameStates::Game) {
        if (agent) {
            agent->Warp(Transform().Position());
            agent->SetUpdatePosition(true);
        }
        if (_controlState.Value() == ControlStates::None) _controlState.SetValue(ControlStates::Input);
        return;
    }
    if (agent) agent->SetUpdatePosition(false);
    if (state != GameStates::StageEnd && state != GameStates::LevelEnd) return;
    _controlState.SetValue(ControlStates::None);
    SetMovingState(MovingStates::Idle);
    if (state != GameStates::LevelEnd || IsDead()) return;
    _lookTargetDirection = eng::Vector3::Back();
    _finalRotatingDisposable = eng::Scheduler::Current().After(kLevelEndTurnDelay, [this] {
        eng::Tween turn = eng::Tween::Rotate(Transform(), eng::Quaternion::LookRotation(eng::Vector3::Back()),
                                             _levelEndRotateTime);
        if (_levelEndRotateEasing != eng::Ease::Unset) turn.SetEase(_levelEndRotateEasing);
        turn.SetLink(GameObject());
        _finalRotatingDisposable = turn.AsSubscription();
    });
}

void Player::Update() {
    Actor::Update();
    if (_gameState != GameStates::Game || IsDead()) return;
    Steer();
}

void Player::Steer() {
    eng::NavMeshAgent* agent = NavMeshAgent();
    float speed = 0;
    if (const game::ActorStats* stats = ActorStats()) {
        speed = stats->MovementSpeed().GetValue() * _slowMoMovingSpeedMult.Evaluate(eng::Time::TimeScale());
    }
    if (agent) agent->SetSpeed(speed);

    InputManager* input = Input();
    _handling = input ? input->Direction() : eng::Vector2::Zero();
    if (_controlState.Value() != ControlStates::Script) {
        _controlState.SetValue(_handling.Magnitude() > _handlingDetectThreshold ? ControlStates::Input
                                                                                : ControlStates::None);
    }

    const MovingStates moving = _movingState.Value();
    const bool carried = moving == MovingStates::Transporting || moving == MovingStates::RopeFlight ||
                         moving == MovingStates::Seat;
    if (!carried) {
        if (_controlState.Value() == ControlStates::Input) {
            const eng::Vector2 h = _handling.Normalized();
            _moveDir = eng::Vector3(h.x, 0, h.y).Normalized();
            const float step = speed * eng::Time::DeltaTime();
            float moved = step;
            if (agent && agent->IsActiveAndEnabled()) {
                const eng::Vector3 before = agent->NextPosition();
                agent->Move(_moveDir * step);
                moved = eng::Vector3::Distance(before, agent->NextPosition());
            }
            _movingState.SetValue(PressedAgainstSomething(step, moved) ? MovingStates::Idle
                                                                       : MovingStates::Moving);
        } else {
            _blockedTime = 0;
            _movingState.SetValue(MovingStates::Idle);
        }
    }

    UpdateLookDirection(eng::Time::DeltaTime());
}

bool Player::PressedAgainstSomething(float step, float moved) {
    // An enemy standing on the path, or a brute leaning on him, must not leave the soldier pushing
    // with his gun down: after a moment without headway he stands and fights until the way clears.
    constexpr float kHeadway = 0.2f;
    constexpr float kStandAfter = 0.25f;
    if (step <= 0 || moved >= step * kHeadway) {
        _blockedTime = 0;
        return false;
    }
    _blockedTime += eng::Time::DeltaTime();
    return _blockedTime >= kStandAfter;
}

void Player::UpdateLookDirection(float dt) {
    const game::WeaponController* controller = _weaponController.Get();
    const MovingStates moving = _movingState.Value();
    if (controller && controller->CanAttackWhileMoves) {
        // Run and fire: the body follows the aim while a target is held, the path otherwise.
        if (controller->HasTarget()) {
            _lookTargetDirection = controller->AimDirection();
        } else {
            _lookTargetDirection = eng::Vector3::SmoothDamp(_lookTargetDirection, _moveDir.Normalized(),
                                                            _lookSmoothVel, _targetOffRotationSmoothTime, dt);
        }
        return;
    }
    if (moving == MovingStates::Moving) {
        _lookTargetDirection = _moveDir;
    } else if (moving == MovingStates::Idle && controller) {
        const SingleTargetWeaponController* single = _singleTargetWeaponController.Get();
        _lookTargetDirection =
            single && single->MeleeTarget() ? single->AimDirectionMelee() : controller->AimDirection();
    }
    // Without a weapon there is no aim to face: standing keeps the last look direction.
}

void Player::OnBeforeRentFromPool() {
    _blockedTime = 0;
    _lookTargetDirection = eng::Vector3::Zero();
    _lookSmoothVel = eng::Vector3::Zero();
    Actor::OnBeforeRentFromPool();
}

float Player::TurnSpeed() const {
    if (_movingState.Value() == MovingStates::Moving) return _movingRotationSpeed;
    // Standing: by distance to the weapon's target; without a weapon there is no target (distance 0).
    const game::WeaponController* controller = _weaponController.Get();
    const float distance = controller ? controller->DistToTarget() : 0.0f;
    return _rotationSpeedByDistance.Evaluate(distance) +
           _slowMoMovingSpeedMult.Evaluate(eng::Time::DeltaTime());
}

void Player::LateUpdate() {
    Turn();
}

void Player::Turn() {
    if (_movingState.Value() == MovingStates::RopeFlight) return;
    if (_gameState != GameStates::Game && _gameState != GameStates::LevelResult) return;
    const eng::NavMeshAgent* agent = NavMeshAgent();
    if (agent && !agent->IsActiveAndEnabled()) return;
    if (_lookTargetDirection.SqrMagnitude() <= 0) return;

    eng::Transform& transform = Transform();
    const eng::Quaternion current = transform.Rotation();
    const eng::Quaternion target = eng::Quaternion::LookRotation(_lookTargetDirection);
    const float angle = eng::Quaternion::Angle(current, target);
    if (!_rotationEnabled) {
        _rotatingToTarget = false;
        return;
    }
    // Steering and hand-to-hand fighting always turn the body. Otherwise it turns towards the aim
    // when asked to: to each target, or only once the aim leaves half the shooting cone (without a
    // weapon there is no cone, and no turn).
    const game::WeaponController* controller = _weaponController.Get();
    const bool steering = _controlState.Value() == ControlStates::Input ||
                          (controller && controller->AttackingState().Value() == AttackingStates::Melee);
    if (!steering) {
        const bool outsideCone = controller && angle >= controller->ShootAngle() * 0.5f;
        if (!_rotatePlayerToTarget || (!_rotateToEachTarget && !outsideCone)) {
            _rotatingToTarget = false;
            return;
        }
    }
    _rotatingToTarget = true;

    const float speed = TurnSpeed();
    const float dt = eng::Time::DeltaTime();
    // The fraction of the remaining angle this frame's turn covers; a remaining angle of (nearly)
    // zero completes at once, and a speed of zero or less does not turn at all.
    float t = 1;
    if (angle > 1e-4f) t = speed > 0 ? std::min(1.0f, dt * speed / angle) : 0.0f;
    if (t > 0) transform.SetRotation(eng::Quaternion::Slerp(current, target, t));
}

void Player::Reflect(eng::Fields& f) {
    Actor::Reflect(f);
    f("_movingRotationSpeed", _movingRotationSpeed);
    f("_rotationSpeedByDistance", _rotationSpeedByDistance);
    f("_rotationEnabled", _rotationEnabled);
    f("_rotatePlayerToTarget", _rotatePlayerToTarget);
    f("_rotateToEachTarget", _rotateToEachTarget);
    f("_handlingDetectThreshold", _handlingDetectThreshold);
    f("_abilityController", _abilityController);
    f("_levelEndRotateTime", _levelEndRotateTime);
    f("_levelEndRotateEasing", _levelEndRotateEasing);
    f("_slowMoMovingSpeedMult", _slowMoMovingSpeedMult);
    f("_targetOffRotationSmoothTime", _targetOffRotationSmoothTime);
}

}  // namespace game
