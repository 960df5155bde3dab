#include "game/combat/missiles/ForwardMovingMissile.h"

#include <algorithm>

#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "game/actors/Actor.h"
#include "game/combat/IDamageReceiver.h"
#include "game/combat/IMissileStopper.h"
#include "game/combat/IPushable.h"
#include "game/combat/fx/ProjectilePoolable.h"
#include "game/core/GameManager.h"

namespace game {

namespace {

/// Half the length of the probe a slow bullet casts around its position each frame. [Units: m]
constexpr float kProbeHalfLength = 0.25f;

}  // namespace

void ForwardMovingMissile::Init(Actor* owner, float range) {
    MissileBase::Init(owner, range);
    if (IsIdleInPool()) return;
    if (ProjectilePoolable* projectile = ProjectileObject()) {
        const eng::Vector3 visualPos = projectile->Transform().Position();
        _prevProjectilePos = visualPos;
        const eng::Vector3 ownerPos = owner->Transform().Position();
        _startPos = {ownerPos.x, visualPos.y, ownerPos.z};
        _endPos = _startPos;
        // From the shooter's own axis past the muzzle: an enemy touching the shooter is hit at once.
        const eng::Vector3 dir = projectile->Transform().Forward().Normalized();
        HitStep(_startPos, dir, std::max(0.0f, eng::Vector3::Dot(visualPos - _startPos, dir)));
        if (IsIdleInPool()) return;
    }
    InitializationFinished();
}

void ForwardMovingMissile::Update() {
    if (_hitComplete || IsIdleInPool()) return;
    ProjectilePoolable* projectile = ProjectileObject();
    if (!projectile) return;
    eng::Transform& visual = projectile->Transform();
    const eng::Vector3 p = visual.Position();
    _prevProjectilePos = p;
    const eng::Vector3 dir = visual.Forward().Normalized();
    const float step = std::max(0.0f, _speed) * eng::Time::DeltaTime();
    const eng::Vector3 next = p + dir * step;
    visual.SetPosition(next);
    HitStep(p, dir, step);
}

void ForwardMovingMissile::HitStep(const eng::Vector3& from, const eng::Vector3& dir, float travelled) {
    if (dir == eng::Vector3::Zero()) return;
    ProjectilePoolable* projectile = ProjectileObject();

    if (_enableSlowMo && GetFraction() == Fractions::Dark && _slowMoEnablingDistance > 0) {
        if (eng::Physics::Raycast(from, dir, _slowMoEnablingDistance, eng::LayerMask::GetMask({"Player"}))) {
            if (auto* session = GameManager::Instance()) session->SlowMoEnableAlert(Owner());
        }
    }

    // The probe covers the whole way travelled this frame, never less than the classic half-metre
    // around the previous position, so slow bullets hit as they always did and fast ones cannot
    // step over a wall or an actor.
    const eng::Vector3 origin = from - dir * kProbeHalfLength;
    const float length = std::max(2 * kProbeHalfLength, travelled + kProbeHalfLength);
    const std::vector<eng::RaycastHit> hits = eng::Physics::RaycastAll(origin, dir, length, HitMask());
    for (const eng::RaycastHit& hit : hits) {
        if (!hit.collider) continue;
        const eng::GameObject& object = hit.collider->GameObject();
        auto* stopper = object.GetComponentInParent<IMissileStopper>();
        const bool stops = stopper && stopper->CanStopMissile();
        if (auto* receiver = object.GetComponentInParent<IDamageReceiver>();
            receiver && !receiver->IsDead()) {
            receiver->MakeDamage(_damageBase, hit.point, dir);
        }
        if (auto* pushable = object.GetComponentInParent<IPushable>()) {
            _endPos = hit.point;
            pushable->Push(hit.point, dir,
                           RandomPushForce() * ForceAt(eng::Vector3::Distance(_startPos, hit.point)));
        }
        if (_hitComplete || IsIdleInPool()) return;
        if (stops) {
            // The visual ends where the flight did, not beyond the wall it travelled past this frame.
            if (projectile) projectile->Transform().SetPosition(hit.point);
            HitComplete(hit.point, hit.normal);
            return;
        }
    }
}

void ForwardMovingMissile::Reflect(eng::Fields& f) {
    MissileBase::Reflect(f);
    f("_speed", _speed);
    f("_forceCurve", _forceCurve);
    f("_enableSlowMo", _enableSlowMo);
    f("_slowMoEnablingDistance", _slowMoEnablingDistance);
}

}  // namespace game
