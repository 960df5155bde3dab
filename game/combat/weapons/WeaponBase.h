// An equippable weapon carried by an actor's visual. Its controller gives it a
// target point every frame; each fire request (an animation fire event, a turret
// seat's timer, a turret AI state) becomes one missile per launch slot, launched
// from the fire point with a random spread. The weapon reports whether it is
// firing. Weapons are pooled: every rent starts Idle, aimed nowhere.
//
//   Properties ...... WeaponState, Name, WeaponClass, FireRate, FirePoint, ...
//   Aim ............. SetFiringRange, SetTargetPosition, PredictTargetPosition
//   Firing .......... SingleShot, StopFiring, CanShootAtEnemy
#pragma once

#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/AssetRef.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/rx/ObservableValue.h"
#include "game/actors/EquipObject.h"
#include "game/combat/weapons/MissileSettings.h"
#include "game/combat/weapons/WeaponClasses.h"
#include "game/combat/weapons/WeaponStates.h"

namespace eng {
class Transform;
}

namespace game {

class Actor;
class MissileBase;

class WeaponBase : public EquipObject {
public:
    // ---- Read-only properties -----------------------------------------------------------------
    /// Idle or Firing; the controller follows every change.
    const eng::ReadOnlyObservableValue<WeaponStates>& WeaponState() const { return _weaponState; }
    /// Shown by the weapon HUD; no weapon changes it.
    const eng::ReadOnlyObservableValue<float>& StatePercent() const { return _statePercent; }
    /// One entry per missile launched by one shot.
    const std::vector<MissileSettings>& Missiles() const { return _missileSettings; }
    /// The clips one of which each shot plays (a turret plays none).
    const std::vector<eng::AssetRef<eng::AudioClip>>& ShotSounds() const { return _shotSounds; }
    /// Display name for the HUD.
    const std::string& Name() const { return _name; }
    /// The authored launch point, or nullptr when none is set (firing then uses the weapon's own
    /// transform, see FirePosition / FireForward).
    eng::Transform* FirePoint() const;
    /// Where missiles start: the fire point, else the weapon itself. [Units: world m]
    eng::Vector3 FirePosition() const;
    /// The fire point's forward, else the weapon's forward (unit length).
    eng::Vector3 FireForward() const;
    WeaponClasses WeaponClass() const { return _weaponClass; }
    /// Shots per second; scales the shooting animation. [Limit: <= 0 means off] [Units: 1/s]
    float FireRate() const { return _fireRate; }
    /// Seconds between shots: 1 / FireRate, or the largest float when the rate is off.
    float FiringDelay() const;
    /// When added to a controller the weapon sits on it at local (0, 1, 0) instead of a mount.
    bool DoNotUseMountPoint() const { return _doNotUseMountPoint; }
    /// Average flight speed over the launch slots' missile templates (instant and melee missiles
    /// report the largest float). 0 when no slot names a missile. [Units: m/s]
    float CurrentMissileSpeed() const;
    /// Metres; set by the controller when the weapon is added.
    float FiringRange() const { return _firingRange; }
    /// The point shot at, world space.
    const eng::Vector3& TargetPosition() const { return _targetPos; }
    /// The actor carrying the weapon, or nullptr (never assigned, or gone).
    Actor* Carrier() const { return _carrier.Get(); }

    // ---- Aim ----------------------------------------------------------------------------------
    /// [Limit: >= 0] [Units: m]
    void SetFiringRange(float firingRange) { _firingRange = firingRange; }
    /// World-space point to shoot at; written every frame by the controller.
    void SetTargetPosition(const eng::Vector3& targetPos) { _targetPos = targetPos; }
    /// Where to aim so that this weapon's missiles meet a target moving at targetVelocity:
    /// targetPos + targetVelocity x (distance from shooterPos / CurrentMissileSpeed). Without lead
    /// (no missile settings, a speed <= 0, a still target) the target position itself; never NaN.
    /// An empty settings list is logged once per weapon.
    eng::Vector3 PredictTargetPosition(const eng::Vector3& shooterPos, const eng::Vector3& targetPos,
                                       const eng::Vector3& targetVelocity) const;

    // ---- Firing -------------------------------------------------------------------------------
    /// Ends the subscriptions tied to the previous carrier, then takes the new one (nullptr: none);
    /// the weapon stops firing when its carrier dies.
    void AssignToActor(Actor* actor) override;
    /// One fire request: refused when the angle gate is on and the carrier faces too far away.
    virtual void SingleShot();
    /// Firing becomes Idle at once.
    void StopFiring();
    /// The melee reach test: is the target point in front of the weapon and within range.
    virtual bool CanShootAtEnemy() const;

    // ---- Hooks --------------------------------------------------------------------------------
    void Update() override;
    void OnDestroy() override;
    void OnBeforeRentFromPool() override;
    void OnReturnToPool() override;
    void OnBeforeReturnToPool() override;
    void Reflect(eng::Fields& f) override;

protected:
    /// Launches one missile per slot toward the target point.
    virtual void Fire();
    /// Rents the slot's missile at the fire point looking along forward, parented to the weapon when
    /// _makeMissileChild; nullptr (with the error naming this weapon) for a missing or non-missile
    /// template.
    MissileBase* RentMissile(const MissileSettings& settings, const eng::Vector3& forward);
    /// True with a carrier; otherwise logs (once per rent) and answers false.
    bool HasCarrierToFire();
    /// The empty missile settings list, reported once per weapon.
    void WarnEmptySettingsOnce() const;
    /// One of _shotSounds at random through the sound manager, when there are any.
    void PlayShotSound();
    /// Firing now, and the idle countdown restarted.
    void MarkFiring();

    // Authored
    std::string _name;
    WeaponClasses _weaponClass = WeaponClasses::Melee;
    std::vector<MissileSettings> _missileSettings;
    std::vector<eng::AssetRef<eng::AudioClip>> _shotSounds;  ///< One is played at random per shot.
    float _fireRate = 1;                                     ///< [Limit: <= 0 off] [Units: shots/s]
    bool _makeMissileChild = false;                          ///< Missiles fly as children of the weapon.
    eng::Ref<eng::Transform> _firePoint;
    float _shotGroupingAngle = 0;        ///< Spread around the aim line. [Units: degrees]
    bool _useAngleWeaponPlayer = false;  ///< Refuse shots while the carrier faces away.
    float _angleWeaponPlayer = 5;        ///< Largest carrier-to-target angle. [Units: degrees]
    bool _doNotUseMountPoint = false;
    eng::Vector2 _dotDirFiringRange{0.5f, 1.0f};  ///< (min, max) cosine for the melee test.
    float _defaultTimeToIdle = 1;  ///< Firing lasts this long after a launch. [Units: s] [Limit: >= 0]
    float _firingRange = 0.5f;     ///< Overwritten by the controller. [Units: m]

    // Run time
    float _timeLeftToIdle = 0;
    eng::ObservableValue<WeaponStates> _weaponState{WeaponStates::Idle};
    eng::ObservableValue<float> _statePercent{0};
    eng::Vector3 _targetPos = eng::Vector3::Zero();
    eng::Ref<Actor> _carrier;
    eng::SubscriptionGroup _carrierSubscriptions;

private:
    bool _noCarrierLogged = false;
    mutable bool _emptySettingsLogged = false;
};

}  // namespace game
