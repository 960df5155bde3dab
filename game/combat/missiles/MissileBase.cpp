/*
 * Carries a missile from launch to its return to the pool. Init records the owner and side, starts
 * the lifetime timer, rents the visual and builds the hit mask for this launch. The flight ends
 * through HitComplete or through the timer, and both go through ReturnToPool, whose hooks release
 * the visual and stop the timer. Launch state is reset before the next rent, so derived classes
 * can rely on _hitComplete and IsIdleInPool to tell whether a flight is still on.
 */
#include "game/combat/missiles/MissileBase.h"

#include <string>

#include "engine/core/Failure.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Random.h"
#include "engine/rx/Scheduler.h"
#include "game/actors/Actor.h"
#include "game/combat/fx/FxPoolable.h"
#include "game/combat/fx/ProjectilePoolable.h"
#include "game/core/GameLayers.h"
#include "game/core/GameManager.h"
#include "game/core/Pool.h"
#include "game/core/PrototypeOf.h"

namespace game {

namespace {

/// The layer of the side a missile of this fraction is fired at; -1 for none.
int OpposingLayer(Fractions fraction) {
    switch (fraction) {
        case Fractions::Light:
            return GameLayers::Enemy;
        case Fractions::Dark:
            return GameLayers::Player;
        case Fractions::Neutral:
            break;
    }
    return -1;
}

}  // namespace

eng::Vector3 MissileBase::GetWorldPos() const {
    // The visual is what flies, so its position counts while there is one; the missile's own
    // transform may still be at the launch point.
    if (auto* projectile = _projectileObject.Get()) return projectile->Transform().Position();
    return Transform().Position();
}

eng::Vector3 MissileBase::GetLookDir() const {
    return Transform().Forward();
}

// A missing owner sends the missile straight back, so an override must check IsIdleInPool after
// calling this.
void MissileBase::Init(Actor* owner, float range) {
    if (!owner) {
        eng::Fail(GameObject().Name(), "launched without an owner", "returned to the pool unfired");
        ReturnToPool();
        return;
    }
    _owner.Reset(owner);
    _range = range;
    _myFraction = owner->GetFraction();
    _hitComplete = false;

    _lifeTimeDisposable = eng::Scheduler::Current().After(_lifeTime > 0 ? _lifeTime : 0.0, [this] {
        if (!IsIdleInPool()) ReturnToPool();
    });
    _originPos = Transform().Position();
    const eng::Quaternion rotation = Transform().Rotation();

    Pool* pool = Pool::Instance();
    if (auto* prototype = PrototypeOf<ProjectilePoolable>(_projectileTemplate, GameObject().Name(),
                                                          "_projectileTemplate", "a ProjectilePoolable");
        prototype && pool) {
        _projectileObject.Reset(
            dynamic_cast<ProjectilePoolable*>(pool->CreateObject(prototype, nullptr, _originPos, rotation)));
    }
    SpawnFx(_muzzleTemplate, _originPos, Transform().Forward());

    // The authored mask is never written: a pooled missile fired by the player and later by an
    // enemy must see only the side it is fired at this time.
    _launchHitMask = _hitMask;
    // A Light missile gains the Enemy layer and a Dark one the Player layer; a Neutral one gets -1
    // and keeps the authored mask.
    if (const int layer = OpposingLayer(_myFraction); layer >= 0) {
        _launchHitMask |= eng::LayerMask::FromLayer(layer);
    }
    if (_myFraction == Fractions::Dark && _projectileObject) {
        if (auto* session = GameManager::Instance()) {
            session->RegisterTimeScaleAffector(&_projectileObject->Transform());
            // Remembers the registration, so that ReleaseProjectile undoes it exactly when it was
            // made.
            _affectsTimeScale = true;
        }
    }
}

void MissileBase::HitComplete(const eng::Vector3& hitPos, const eng::Vector3& normal) {
    if (_hitComplete || IsIdleInPool()) return;
    // Set before the owner is told, so a call that comes back here during the steps below does
    // nothing.
    _hitComplete = true;
    // The owner may be gone by the time the missile lands; the hit then completes without telling
    // anyone.
    if (Actor* owner = _owner.Get()) owner->MyMissileHit(hitPos, _damageBase);
    SpawnFx(_hitParticleTemplate, hitPos, normal);
    StopLifeTime();
    ReturnToPool();
}

void MissileBase::SpawnFx(const eng::AssetRef<eng::GameObject>& fxTemplate, const eng::Vector3& pos,
                          const eng::Vector3& forward) {
    FxPoolable::Rent(fxTemplate, "Missile effect", pos,
                     eng::Quaternion::LookRotation(forward, eng::Vector3::Up()));
}

float MissileBase::RandomPushForce() const {
    return eng::Random::Range(_pushForce.x, _pushForce.y);
}

void MissileBase::ReleaseProjectile() {
    ProjectilePoolable* projectile = _projectileObject.Get();
    // The field is emptied before the visual is handed back, so a repeated call finds nothing left
    // to release.
    _projectileObject.Reset();
    if (!projectile) {
        _affectsTimeScale = false;
        return;
    }
    // Unregistered before the return, so the session does not go on following a visual that lies
    // in the pool or serves another missile.
    if (_affectsTimeScale) {
        _affectsTimeScale = false;
        if (auto* session = GameManager::Instance())
            session->UnRegisterTimeScaleAffector(&projectile->Transform());
    }
    if (!projectile->IsIdleInPool()) projectile->ReturnToPool();
}

void MissileBase::OnBeforeRentFromPool() {
    PoolableObject::OnBeforeRentFromPool();
    _hitComplete = false;
    _owner.Reset();
    _range = 0;
    _myFraction = Fractions::Neutral;
    // Drops the layer added for the last launch, leaving the authored mask until Init adds the new
    // side.
    _launchHitMask = _hitMask;
}

void MissileBase::OnBeforeReturnToPool() {
    // Done on the way into the pool rather than in HitComplete, so a missile that times out gives
    // its visual back too.
    ReleaseProjectile();
}

void MissileBase::OnReturnToPool() {
    StopLifeTime();
}

void MissileBase::OnDestroy() {
    // Missiles are destroyed only with the scene, which takes their projectiles with it.
    StopLifeTime();
    _projectileObject.Reset();
}

void MissileBase::Reflect(eng::Fields& f) {
    f("_lifeTime", _lifeTime);
    f("_damageBase", _damageBase);
    f("_hitParticleTemplate", _hitParticleTemplate);
    f("_projectileTemplate", _projectileTemplate);
    f("_muzzleTemplate", _muzzleTemplate);
    f("_pushForce", _pushForce);
    f("_hitMask", _hitMask);
}

}  // namespace game
