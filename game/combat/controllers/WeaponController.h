// Sits on every armed actor (the soldier, enemies, turrets): the weapons the
// actor carries, the aim point every weapon is handed, the smoothing of that
// point, the aim direction and the shot-angle test, and the attacking state
// that animation, camera and AI follow. It never fires by itself: fire events
// of the shooting animation (or an AI state, or a turret seat) call SingleShot
// on the weapons.
//
// Weapons come from the actor's equipment: at start every weapon among the
// actor's children is added, and whoever equips or unequips one later calls
// AddWeapon / RemoveWeapon.
//
//   Weapons ...... Weapons, AddWeapon, RemoveWeapon, OnWeaponChangedAsObservable, HasWeapon
//   Aim .......... AimDirection, InShotAngle, DistToTarget, SmoothPredictPosition
//   State ........ AttackingState, SetAttackingState, CanAttackWhileMoves, CanMeleeWhileMoves
#pragma once

#include <limits>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Curve.h"
#include "engine/math/Vector3.h"
#include "engine/rx/EventStream.h"
#include "engine/rx/ObservableList.h"
#include "engine/rx/ObservableValue.h"
#include "engine/rx/SubscriptionGroup.h"
#include "game/combat/AttackingStates.h"
#include "game/core/GameStates.h"

namespace game {

class Actor;
class WeaponBase;

class WeaponController : public eng::Component {
public:
    // ---- Weapons --------------------------------------------------------------------------------
    /// Equipped weapons in equip order (entries of weapons destroyed meanwhile read empty).
    const eng::ObservableList<eng::Ref<WeaponBase>>& Weapons() const { return _weapons; }
    /// Takes a weapon into the list; a weapon already in it is ignored.
    void AddWeapon(WeaponBase* weapon);
    /// Drops a weapon from the list (if present) and stops following its firing state.
    void RemoveWeapon(WeaponBase* weapon);
    const eng::EventStream<WeaponBase*>& OnWeaponChangedAsObservable() const { return _onWeaponChanged; }
    /// True while the weapon list is not empty.
    const eng::ReadOnlyObservableValue<bool>& HasWeapon() const { return _hasWeapon; }

    // ---- Aim ------------------------------------------------------------------------------------
    bool HasTarget() const { return _hasTarget; }
    eng::Vector3 CurrentTargetPosition() const { return _currentTargetPosition; }
    eng::Vector3 SmoothPredictPosition() const { return _smoothPredictPosition; }
    /// Metres from the controller to the target's position; the largest float without a target.
    float DistToTarget() const;
    /// Without a target the controller's forward; else the flat direction to the aimed point.
    eng::Vector3 AimDirection() const;
    /// [Units: degrees]
    float ShootAngle() const { return _shootAngle; }
    /// Close enough to ignore the angle, or the aim within ShootAngle of the actor's facing.
    bool InShotAngle() const;
    /// [Units: m]
    float FiringRange() const { return _firingRange; }

    // ---- State ----------------------------------------------------------------------------------
    const eng::ReadOnlyObservableValue<AttackingStates>& AttackingState() const { return _attackingState; }
    /// Used by turret and boss AI states.
    void SetAttackingState(AttackingStates state) { _attackingState.SetValue(state); }
    /// The melee animation's blow; nothing for a controller without hand-to-hand combat.
    virtual void MakeMeleeDamage() {}
    /// Shooting allowed while walking (the soldier's run-and-fire setting).
    bool CanAttackWhileMoves = false;
    /// Melee allowed while walking.
    bool CanMeleeWhileMoves = false;
    /// The carrier, also the damage source of every search.
    Actor* GetActor() const { return _actor.Get(); }

    // ---- Hooks ----------------------------------------------------------------------------------
    void OnCreate() override;
    void OnStart() override;
    void LateUpdate() override;
    void OnDestroy() override;
    void Reflect(eng::Fields& f) override;

protected:
    virtual void OnWeaponAdded(WeaponBase& weapon);
    /// The actor is about to live again from its pool: forget everything about the last life.
    virtual void ResetForReuse();
    virtual void OnActorDeath();
    virtual void OnActorReturned() {}
    virtual void OnActorRented() {}
    GameStates CurrentGameState() const;
    /// Calls fn for every weapon still alive, in list order.
    template <class Fn>
    void ForEachWeapon(Fn&& fn) const {
        const std::vector<eng::Ref<WeaponBase>> snapshot = _weapons.Items();
        for (const eng::Ref<WeaponBase>& weapon : snapshot) {
            if (WeaponBase* w = weapon.Get()) fn(*w);
        }
    }
    bool HasAnyWeapon() const;
    bool ActorIsDead() const;

    // Authored
    eng::Ref<Actor> _actor;
    float _shootAngle = 15;             ///< Largest aim-to-facing angle that may shoot. [Units: degrees]
    float _distIgnoreShootAngle = 1;    ///< At or below this distance the angle test passes. [Units: m]
    float _firingRange = 0.5f;          ///< Target search range, copied into every weapon. [Units: m]
    float _targetOffForwardOffset = 5;  ///< Without a target the aim is this far ahead. [Units: m]
    /// Smoothing factor of the aim by distance to the predicted point (times the frame time).
    eng::Curve _smoothTimeByRange = eng::Curve::Constant(0, 1, 0.5f);

    // Run time
    eng::ObservableList<eng::Ref<WeaponBase>> _weapons;
    eng::Vector3 _currentTargetPosition = eng::Vector3::Zero();
    eng::Vector3 _predictTargetPosition = eng::Vector3::Zero();
    eng::Vector3 _smoothPredictPosition = eng::Vector3::Zero();
    eng::Vector3 _targetSmoothVelocity = eng::Vector3::Zero();
    eng::ObservableValue<bool> _hasWeapon{false};
    eng::Vector3 _targetAimYOffset = eng::Vector3::Zero();
    bool _hasTarget = false;
    bool _actorIsMoving = false;
    eng::ObservableValue<AttackingStates> _attackingState{AttackingStates::Idle};
    eng::EventStream<WeaponBase*> _onWeaponChanged;
    eng::SubscriptionGroup _compositeDisposable;

private:
    void AimSmoothing();
    void FollowWeaponState(WeaponBase& weapon);

    struct Followed {
        eng::Ref<WeaponBase> weapon;
        eng::Subscription firingState;  ///< Snaps the aim when the weapon fires outside Shoot.
        eng::Subscription returned;     ///< A weapon put back in its pool is no longer carried.
    };
    /// Ended when the weapon leaves the list.
    std::vector<Followed> _weaponSubscriptions;
};

}  // namespace game
