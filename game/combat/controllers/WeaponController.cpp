/*
 * Keeps an armed actor's weapon list and its smoothed aim point in step with the actor's life and
 * the game state. OnCreate hooks up the actor and the game before OnStart adds the weapons found
 * among the children, and an added weapon brings two subscriptions of its own that end when it is
 * removed. LateUpdate then draws the aim point toward the predicted one while the actor lives and
 * play is on. AimDirection reads that smoothed point, whereas DistToTarget measures to the
 * target's current position.
 */
#include "game/combat/controllers/WeaponController.h"

#include <algorithm>

#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "game/actors/Actor.h"
#include "game/combat/weapons/WeaponBase.h"
#include "game/core/GameManager.h"

namespace game {

// Only the authored values are listed; the target, the aim points and the weapon list are run-time
// state and stay out.
void WeaponController::Reflect(eng::Fields& f) {
    f("_actor", _actor);
    f("_shootAngle", _shootAngle);
    f("_distIgnoreShootAngle", _distIgnoreShootAngle);
    f("_firingRange", _firingRange);
    f("_targetOffForwardOffset", _targetOffForwardOffset);
    f("_smoothTimeByRange", _smoothTimeByRange);
}

// Without a manager the answer is None, which differs from Game, so LateUpdate does nothing then.
GameStates WeaponController::CurrentGameState() const {
    const GameManager* manager = GameManager::Instance();
    return manager ? manager->GameState().Value() : GameStates::None;
}

// Differs from HasWeapon, which goes by the list's count: an entry whose weapon was destroyed
// still counts there but not here.
bool WeaponController::HasAnyWeapon() const {
    return std::any_of(_weapons.begin(), _weapons.end(),
                       [](const eng::Ref<WeaponBase>& w) { return bool(w); });
}

// A missing actor counts as dead, so a controller without one never smooths its aim.
bool WeaponController::ActorIsDead() const {
    const Actor* actor = _actor.Get();
    return !actor || actor->IsDead();
}

void WeaponController::OnCreate() {
    // An authored actor wins; the parent search runs only when none was assigned.
    if (!_actor) _actor.Reset(GameObject().GetComponentInParent<Actor>(true));
    _weapons.ObserveCountChanged([this](int count) { _hasWeapon.SetValue(count > 0); })
        .AddTo(_compositeDisposable);
    if (Actor* actor = _actor.Get()) {
        actor->IsDeadValue()
            .SubscribeChanges([this](const bool& dead) {
                if (dead) OnActorDeath();
            })
            .AddTo(_compositeDisposable);
        actor->MovingState()
            .Subscribe([this](const MovingStates& state) { _actorIsMoving = state == MovingStates::Moving; })
            .AddTo(_compositeDisposable);
        actor->OnBeforeRentFromPoolAsObservable()
            .Subscribe([this] { ResetForReuse(); })
            .AddTo(_compositeDisposable);
        actor->OnRentFromPoolAsObservable()
            .Subscribe([this] { OnActorRented(); })
            .AddTo(_compositeDisposable);
        actor->OnReturnToPoolAsObservable()
            .Subscribe([this] { OnActorReturned(); })
            .AddTo(_compositeDisposable);
    }
    if (GameManager* manager = GameManager::Instance()) {
        manager->GameStateChangedAsObservable()
            .Subscribe([this](const GameStates& state) {
                // The level result silences the weapons but leaves the attacking state as it is,
                // unlike OnActorDeath.
                if (state == GameStates::LevelResult) ForEachWeapon([](WeaponBase& w) { w.StopFiring(); });
            })
            .AddTo(_compositeDisposable);
    }
}

void WeaponController::OnStart() {
    // The weapons the actor already carries; the visual's equipping adds the ones that come later.
    for (WeaponBase* weapon : GameObject().GetComponentsInChildren<WeaponBase>(true))
        AddWeapon(weapon);
}

void WeaponController::OnDestroy() {
    // These callbacks capture this, so both sets must end before the controller goes.
    _weaponSubscriptions.clear();
    _compositeDisposable.Clear();
}

void WeaponController::AddWeapon(WeaponBase* weapon) {
    if (!weapon) return;
    const bool known = std::any_of(_weapons.begin(), _weapons.end(),
                                   [weapon](const eng::Ref<WeaponBase>& w) { return w.Get() == weapon; });
    // A second add must stop here, or the weapon would be followed and announced twice.
    if (known) return;
    // A weapon that already has a carrier keeps it.
    if (!weapon->Carrier() && _actor) weapon->AssignToActor(_actor.Get());
    OnWeaponAdded(*weapon);
}

void WeaponController::RemoveWeapon(WeaponBase* weapon) {
    if (!weapon) return;
    _weaponSubscriptions.erase(std::remove_if(_weaponSubscriptions.begin(), _weaponSubscriptions.end(),
                                              [weapon](const Followed& entry) {
                                                  // Entries whose weapon has been destroyed are swept
                                                  // out on the same pass, whichever weapon is being
                                                  // removed.
                                                  return !entry.weapon || entry.weapon.Get() == weapon;
                                              }),
                               _weaponSubscriptions.end());
    _weapons.Remove(eng::Ref<WeaponBase>(weapon));
}

void WeaponController::OnWeaponAdded(WeaponBase& weapon) {
    weapon.SetFiringRange(_firingRange);
    if (weapon.DoNotUseMountPoint()) {
        // A weapon that skips the mount point hangs on the controller itself, one unit above its
        // origin.
        weapon.Transform().SetParent(&Transform(), false);
        weapon.Transform().SetLocalPosition({0, 1, 0});
    }
    FollowWeaponState(weapon);
    _weapons.Add(eng::Ref<WeaponBase>(&weapon));
    // Announced last, so a listener already finds the weapon in the list with its firing range
    // set.
    _onWeaponChanged.Publish(&weapon);
}

void WeaponController::FollowWeaponState(WeaponBase& weapon) {
    // A shot fired outside Shoot (a turret's timer, a late fire event) must leave from the
    // predicted point, not from wherever the smoothing has got to.
    Followed followed;
    followed.weapon.Reset(&weapon);
    followed.firingState = weapon.WeaponState().SubscribeChanges([this](const WeaponStates&) {
        if (_attackingState.Value() != AttackingStates::Shoot)
            _smoothPredictPosition = _predictTargetPosition;
    });
    followed.returned =
        weapon.OnReturnToPoolAsObservable().Subscribe([this, &weapon] { RemoveWeapon(&weapon); });
    _weaponSubscriptions.push_back(std::move(followed));
}

void WeaponController::OnActorDeath() {
    // Idle comes before StopFiring: a weapon state change caused by the stop then meets a state
    // other than Shoot and snaps the aim to the predicted point.
    _attackingState.SetValue(AttackingStates::Idle);
    ForEachWeapon([](WeaponBase& w) { w.StopFiring(); });
}

void WeaponController::ResetForReuse() {
    _hasTarget = false;
    _actorIsMoving = false;
    _attackingState.SetValue(AttackingStates::Idle);
    _currentTargetPosition = eng::Vector3::Zero();
    _predictTargetPosition = eng::Vector3::Zero();
    _smoothPredictPosition = eng::Vector3::Zero();
    // SmoothDamp carries this velocity from frame to frame; left over, it would push the aim of
    // the next life.
    _targetSmoothVelocity = eng::Vector3::Zero();
    _targetAimYOffset = eng::Vector3::Zero();
}

float WeaponController::DistToTarget() const {
    if (!_hasTarget) return std::numeric_limits<float>::max();
    return eng::Vector3::Distance(Transform().Position(), _currentTargetPosition);
}

eng::Vector3 WeaponController::AimDirection() const {
    if (!_hasTarget) return Transform().Forward();
    // Both ends raised by the same aim offset: only the flat direction is left.
    eng::Vector3 dir =
        (_smoothPredictPosition + _targetAimYOffset) - (Transform().Position() + _targetAimYOffset);
    // Dropping the height keeps aim level: from (0, 1, 0) to a point at (3, 5, 4) the difference
    // is (3, 4, 4), flattened to (3, 0, 4) and normalized to (0.6, 0, 0.8).
    dir.y = 0;
    return dir.Normalized();
}

bool WeaponController::InShotAngle() const {
    // With the default 1 m and 15 degrees, a target 0.8 m away passes at any angle, while one 5 m
    // away and 20 degrees off fails. Without a target the distance is the largest float, so the
    // angle normally decides.
    if (DistToTarget() <= _distIgnoreShootAngle) return true;
    const Actor* actor = _actor.Get();
    const eng::Vector3 facing = actor ? actor->Transform().Forward() : Transform().Forward();
    return eng::Vector3::Angle(AimDirection(), facing) <= _shootAngle;
}

void WeaponController::LateUpdate() {
    if (ActorIsDead() || CurrentGameState() != GameStates::Game) return;
    AimSmoothing();
}

void WeaponController::AimSmoothing() {
    const eng::Transform& transform = Transform();
    if (!_hasTarget)
        _currentTargetPosition = transform.Position() + transform.Forward() * _targetOffForwardOffset;
    const float dt = eng::Time::DeltaTime();
    const float distance = eng::Vector3::Distance(transform.Position(), _predictTargetPosition);
    // The curve's value is a number of frames rather than seconds: 0.5 at a frame time of 0.02 s
    // gives a smooth time of 0.01 s.
    const float smoothTime = _smoothTimeByRange.Evaluate(distance) * dt;
    _smoothPredictPosition = eng::Vector3::SmoothDamp(_smoothPredictPosition, _predictTargetPosition,
                                                      _targetSmoothVelocity, smoothTime, dt);
}

}  // namespace game
