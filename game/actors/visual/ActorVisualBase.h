// An actor's body: a pooled object rented by the actor's visual controller and
// attached under the actor. It owns the animator, mounts equipment and weapons
// on its slots, sets the shooting animation's speed from the weapon, raises the
// aim rig while its owner attacks, paints hit marks, spawns the hit, death and
// disappearance effects and hands pushes to its ragdoll.
//
//   Owner ........ Init, Actor, CleanUp
//   Equipment .... MountEquip, EquippedObjects
//   Animation .... Animator, SetShootingSpeed / ChangeShootingSpeed
//   Hits ......... OnHit, OnDeath, PushRagdoll, RagdollPoint, ActorRagdoll
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/core/AssetRef.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/rx/ObservableList.h"
#include "engine/rx/ObservableValue.h"
#include "engine/rx/SubscriptionGroup.h"
#include "game/actors/visual/EquipItem.h"
#include "game/actors/visual/ShootingClipSetting.h"
#include "game/combat/weapons/WeaponClasses.h"
#include "game/core/PoolableObject.h"

namespace eng {
class AimRig;
class Animator;
class Transform;
}  // namespace eng

namespace game {

class Actor;
class ActorRagdoll;
class EquipObject;
class VertexPainter;
class WeaponBase;

class ActorVisualBase : public PoolableObject {
public:
    // ---- Queries ------------------------------------------------------------------------------
    eng::Animator* Animator() const { return _animator.Get(); }
    /// The body's centre for effects and followers: the authored point, else the visual itself.
    eng::Transform& RagdollPoint();
    game::ActorRagdoll* ActorRagdoll();
    VertexPainter* Painter() const { return _vertexPainter.Get(); }
    eng::AimRig* Rig() const { return _rig.Get(); }
    const eng::ObservableList<EquipObject*>& EquippedObjects() const { return _equippedObjects; }
    /// The owner from Init to clean-up; empty otherwise.
    const eng::ReadOnlyObservableValue<eng::Ref<game::Actor>>& Actor() const { return _actor; }
    /// The length of the shooting clip of a weapon class. [Units: s] 1 when none is set.
    float ShootingClipDuration(WeaponClasses weaponClass) const;
    /// The death effect shown now, or nullptr.
    PoolableObject* DeathFx() const { return _deathFx.Get(); }

    // ---- Operations ---------------------------------------------------------------------------
    /// Takes an owner: forgets the previous one, clears the paint, follows the owner's death,
    /// hits and health, mounts the equipment and announces the visual as set up.
    virtual void Init(game::Actor* actorOwner);
    /// Rents template under slot and hands it to the owner; nothing without a template. A
    /// rented object that is not equipment is refused (returned at once, with a warning).
    EquipObject* MountEquip(eng::Transform* slot, eng::GameObject* templateRoot);
    /// Shooting animation speed := clip length of the class × fire rate (shots per second).
    void SetShootingSpeed(WeaponClasses weaponClass, float fireRate);
    /// SetShootingSpeed with the weapon's class and fire rate.
    void ChangeShootingSpeed(const WeaponBase& weapon);
    /// Throws the ragdoll, when this visual uses one.
    void PushRagdoll(const eng::Vector3& pushPos, const eng::Vector3& pushDir, float forceAmount);
    /// A hit mark at the hit position.
    virtual void OnHit(const eng::Vector3& hitPos);
    /// The death effect, when blood is on.
    virtual void OnDeath();
    /// Drops the owner and returns everything the visual rented for itself.
    void CleanUp();

    // ---- Hooks ----------------------------------------------------------------------------------
    void OnCreate() override;
    void OnDestroy() override;
    void OnBeforeReturnToPool() override;
    void OnReturnToPool() override;
    void Reflect(eng::Fields& f) override;

protected:
    /// Owner subscriptions beyond the base ones (the player's weapon, the attacking state).
    virtual void FollowOwner(game::Actor&) {}
    void SpawnHitLikeFx(eng::GameObject* templateRoot, PoolableObject** rented = nullptr);
    void ReturnDeathFx();
    /// Returns the equipped objects that which accepts (all without it), last first.
    void ReturnEquipped(const std::function<bool(const EquipObject&)>& which);
    /// Called for every mounted piece (a weapon sets the shooting speed).
    virtual void OnEquipMounted(EquipObject& equip);

    eng::SubscriptionGroup _actorCompositeDisposable;  ///< Per owner.
    eng::ObservableList<EquipObject*> _equippedObjects;

private:
    // Authored
    eng::Ref<eng::Animator> _animator;
    std::vector<EquipItem> _equip;
    eng::Ref<eng::Transform> _ragdollPoint;
    float _rigWeight = 1;  ///< Aim rig weight while attacking. [Limit: 0..1]
    eng::AssetRef<eng::GameObject> _deathFxTemplate;
    eng::AssetRef<eng::GameObject> _hitFxTemplate;
    eng::AssetRef<eng::GameObject> _returnToPoolFx;
    std::vector<ShootingClipSetting> _shootingClipSettings;
    std::string _shootingSpeedMultParamName = "ShootingSpeedMult";
    bool _useRagdollOnDeath = false;

    // Run time
    std::map<WeaponClasses, float> _shootingClipDurations;
    eng::ObservableValue<eng::Ref<game::Actor>> _actor;
    eng::Ref<eng::AimRig> _rig;
    eng::Ref<game::ActorRagdoll> _actorRagdoll;
    bool _ragdollLooked = false;
    eng::Ref<VertexPainter> _vertexPainter;
    eng::Ref<PoolableObject> _deathFx;
    eng::Subscription _deathFxReturn;
    eng::SubscriptionGroup _compositeDisposable;

protected:
    float RigWeight() const { return _rigWeight; }
};

}  // namespace game
