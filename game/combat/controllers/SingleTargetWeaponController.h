// The controller of an actor that picks its own target: every few seconds it
// asks the combat manager for the best hostile target in firing range, and
// every frame it decides between hand-to-hand combat, shooting and idling,
// hands each weapon the lead-corrected aim point, and lets Shoot fall back to
// Aiming and then Idle once it can no longer shoot.
//
// The periodic search runs only while the controller is enabled and its actor
// is out of the pool, so a parked actor casts no rays.
#pragma once

#include "engine/core/Ref.h"
#include "engine/math/Vector2.h"
#include "engine/physics/LayerMask.h"
#include "engine/rx/Subscription.h"
#include "game/combat/controllers/WeaponController.h"

namespace game {

class IDamageReceiver;

class SingleTargetWeaponController : public WeaponController {
public:
    /// The current target, or nullptr.
    IDamageReceiver* Target() const { return _target.Get(); }
    /// The receiver of the next hand-to-hand blow, or nullptr.
    IDamageReceiver* MeleeTarget() const { return _meleeTarget.Get(); }
    /// Without a live melee target the controller's forward; else the direction to it.
    eng::Vector3 AimDirectionMelee() const;
    /// Seconds spent in Aiming since the last frame that could shoot.
    float TimeSinceLastTarget() const { return _timeSinceLastTarget; }
    /// True while the periodic target search is running.
    bool SearchRunning() const { return !_searchTimer.IsDisposed(); }

    /// One target search now (what every tick of the periodic search does).
    void Check();
    /// The melee animation's blow on the melee target.
    void MakeMeleeDamage() override;

    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void LateUpdate() override;
    void OnDestroy() override;
    void Reflect(eng::Fields& f) override;

protected:
    void OnWeaponAdded(WeaponBase& weapon) override;
    void ResetForReuse() override;
    void OnActorReturned() override { StopSearch(); }
    /// After a hand-to-hand blow has landed on a live target.
    virtual void OnMeleeBlowLanded() {}
    void OnActorRented() override { StartSearch(); }
    /// Game, or Draw for anyone but the player (enemies fight on while the player draws).
    bool ValidGameState() const;

private:
    void StartSearch();
    void StopSearch() { _searchTimer.Dispose(); }
    void DropTarget();
    /// One weapon's muzzle line is clear up to the firing range.
    bool TargetIsReachable() const;
    void FollowUp();

    // Authored
    float _checkFreq = 1;              ///< Period of the target search. [Units: s] [Limit: >= 0]
    float _aimingTime = 1;             ///< Aiming lasts this long after the last shot. [Units: s]
    eng::LayerMask _raycastCollision;  ///< Layers that block a weapon's muzzle line.
    bool _unarmedCombat = false;       ///< May fight hand to hand.
    float _unarmedRange = 1;           ///< [Units: m]
    int _unarmedDamage = 3;            ///< Damage of one blow. [Limit: >= 0]
    eng::Vector2 _unarmedImpulse = eng::Vector2::Zero();  ///< (min, max) push of a killing blow.

    // Run time
    float _timeSinceLastTarget = 0;
    eng::Ref<IDamageReceiver> _target;
    eng::Ref<IDamageReceiver> _meleeTarget;
    eng::Subscription _searchTimer;
};

}  // namespace game
