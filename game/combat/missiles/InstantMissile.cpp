/*
 * Resolves a whole shot with a single ray. Init only marks the shot as pending; the next Update
 * takes the mark and casts, then completes the hit at the point reached, even when nothing was
 * struck. That completion returns the missile to the pool.
 */
#include "game/combat/missiles/InstantMissile.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "game/actors/Actor.h"

namespace game {

void InstantMissile::Init(Actor* owner, float range) {
    MissileBase::Init(owner, range);
    // The base sends a missile without an owner back to the pool, and such a missile must not arm
    // a shot.
    if (IsIdleInPool()) return;
    _pendingShot = true;
}

void InstantMissile::OnBeforeRentFromPool() {
    MissileBase::OnBeforeRentFromPool();
    _pendingShot = false;
}

void InstantMissile::Update() {
    if (!_pendingShot || _hitComplete || IsIdleInPool()) return;
    _pendingShot = false;
    Shoot();
}

void InstantMissile::Shoot() {
    const eng::Vector3 forward = Transform().Forward();
    const float range = _range > 0 ? _range : 0.0f;
    // The result of a miss: with a range of 20 the shot ends 20 m ahead, its normal facing back
    // along the shot. A range of zero or less casts no ray and ends where the missile stands.
    _endPoint = Transform().Position() + forward * range;
    _endNormal = -forward;
    eng::RaycastHit hit;
    if (range > 0 && eng::Physics::Raycast(_originPos, forward, hit, range, HitMask()) && hit.collider) {
        // Only actors are shot; anything else on the mask just blocks the shot.
        _endPoint = hit.point;
        _endNormal = hit.normal;
        Actor* actor = hit.collider->GameObject().GetComponentInParent<Actor>();
        if (actor && actor != Owner() && !actor->IsDead()) {
            actor->MakeDamage(_damageBase, hit.point, forward);
            actor->Push(hit.point, forward, RandomPushForce());
        }
    }
    // Damage or push may already have sent this missile back to the pool, and a pooled one must
    // not be moved.
    if (IsIdleInPool()) return;
    Transform().SetPosition(_endPoint);
    HitComplete(_endPoint, _endNormal);
}

}  // namespace game
