// A pooled missile launched by a weapon. It carries the damage, decides what it
// hits and when its flight ends, shows the muzzle, projectile and hit effects,
// and describes itself to target selection as a damage source. Friend or foe is
// decided only by the hit mask, which each launch computes afresh from the
// authored mask and the owner's side, so one pooled instance can serve the
// player and then an enemy without ever hitting its own side.
#pragma once

#include "engine/core/AssetRef.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/physics/LayerMask.h"
#include "engine/rx/Subscription.h"
#include "game/combat/IDamageSource.h"
#include "game/core/PoolableObject.h"

namespace game {

class Actor;
class FxPoolable;
class ProjectilePoolable;

class MissileBase : public PoolableObject, public IDamageSource {
public:
    /// Damage per hit. [Limit: >= 0]
    int DamageBase() const { return _damageBase; }
    /// The shooter of the current flight, or nullptr (not launched, or gone).
    Actor* Owner() const { return _owner.Get(); }
    /// The weapon's firing range for this flight. [Units: m]
    float Range() const { return _range; }
    /// True once the current flight has ended with a hit.
    bool IsHitComplete() const { return _hitComplete; }
    /// What this flight's hit test sees: the authored mask plus the opposing side's layer.
    eng::LayerMask HitMask() const { return _launchHitMask; }
    /// The authored mask, never changed by a launch.
    eng::LayerMask AuthoredHitMask() const { return _hitMask; }
    /// The visible projectile of this flight, or nullptr.
    ProjectilePoolable* ProjectileObject() const { return _projectileObject.Get(); }
    /// Where the current flight started (world).
    const eng::Vector3& OriginPos() const { return _originPos; }

    // ---- IDamageSource ------------------------------------------------------------------------
    Fractions GetFraction() const override { return _myFraction; }
    /// The projectile visual's position, the missile's own without one.
    eng::Vector3 GetWorldPos() const override;
    eng::Vector3 GetLookDir() const override;
    int64_t GetInstanceID() const override { return InstanceId(); }

    /// Flight speed used for aim lead; instant and melee missiles answer the largest float.
    /// [Units: m/s]
    virtual float GetMissileSpeed() const = 0;
    /// Starts a flight: called by the weapon right after renting the missile at the fire point,
    /// already turned along its flight. A missile without an owner is returned at once (logged).
    virtual void Init(Actor* owner, float range);
    /// Ends the flight at hitPos: tells the owner, shows the hit effect, returns to the pool.
    virtual void HitComplete(const eng::Vector3& hitPos, const eng::Vector3& normal);

    void OnBeforeRentFromPool() override;
    void OnBeforeReturnToPool() override;
    void OnReturnToPool() override;
    void OnDestroy() override;
    void Reflect(eng::Fields& f) override;

protected:
    /// Rents an effect template's FxPoolable at pos looking along forward (nothing without one).
    static void SpawnFx(const eng::AssetRef<eng::GameObject>& fxTemplate, const eng::Vector3& pos,
                        const eng::Vector3& forward);
    /// A random push force from _pushForce.
    float RandomPushForce() const;
    void StopLifeTime() { _lifeTimeDisposable.Dispose(); }

    // Authored
    float _lifeTime = 5;  ///< Seconds until an unfinished flight is returned silently. [Limit: <= 0 ends it]
    int _damageBase = 1;  ///< [Limit: >= 0]
    eng::AssetRef<eng::GameObject> _hitParticleTemplate;  ///< FxPoolable shown where the flight ends.
    eng::AssetRef<eng::GameObject> _projectileTemplate;   ///< ProjectilePoolable that travels.
    eng::AssetRef<eng::GameObject> _muzzleTemplate;       ///< FxPoolable shown at launch.
    eng::Vector2 _pushForce = eng::Vector2::Zero();       ///< (min, max) push on hit.
    eng::LayerMask _hitMask;                              ///< Layers the hit test sees, before the side.

    // Run time
    eng::Ref<ProjectilePoolable> _projectileObject;
    eng::Subscription _lifeTimeDisposable;
    eng::Ref<Actor> _owner;
    float _range = 0;
    bool _hitComplete = false;
    eng::Vector3 _originPos = eng::Vector3::Zero();
    Fractions _myFraction = Fractions::Neutral;
    eng::LayerMask _launchHitMask;
    bool _affectsTimeScale = false;  ///< The projectile is registered as a time-scale affector.

private:
    void ReleaseProjectile();
};

}  // namespace game
