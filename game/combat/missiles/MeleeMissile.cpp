#include "game/combat/missiles/MeleeMissile.h"

#include "engine/core/Fields.h"
#include "engine/core/Transform.h"
#include "game/actors/Actor.h"

namespace game {

void MeleeMissile::Init(Actor* owner, float range) {
    MissileBase::Init(owner, range);
    if (IsIdleInPool()) return;
    InitializationFinished();
}

void MeleeMissile::SetTarget(IDamageReceiver* target) {
    _target.Reset(target);
    TryToHit();
}

void MeleeMissile::TryToHit() {
    // Both the weapon and SetTarget try the strike; once it has landed the missile is back in its
    // pool and a second try finds nothing to do.
    if (_hitComplete || IsIdleInPool()) return;
    IDamageReceiver* target = _target.Get();
    if (!target) return;
    _targetAimPos = target->GetWorldPos() + target->GetAimOffset();
    const float reach = _distance > 0 ? _distance : 0.0f;
    const bool missileInReach = eng::Vector3::Distance(Transform().Position(), _targetAimPos) <= reach;
    Actor* owner = Owner();
    const bool ownerInReach =
        owner && eng::Vector3::Distance(owner->Transform().Position(), _targetAimPos) <= reach;
    if (!missileInReach && !ownerInReach) return;
    if (!target->IsDead()) target->MakeDamage(_damageBase, _targetAimPos, Transform().Forward());
    HitComplete(_targetAimPos, eng::Vector3::Up());
}

void MeleeMissile::OnBeforeRentFromPool() {
    MissileBase::OnBeforeRentFromPool();
    _target.Reset();
    _targetAimPos = eng::Vector3::Zero();
}

void MeleeMissile::Reflect(eng::Fields& f) {
    MissileBase::Reflect(f);
    f("_distance", _distance);
}

}  // namespace game
