/*
 * Turns fire requests into launched missiles and tracks whether the weapon counts as firing.
 * SingleShot checks the carrier and the optional angle gate, then Fire picks a spread direction
 * per slot, RentMissile takes a missile from the pool and Init starts its flight. Each launch
 * calls MarkFiring, and Update counts that down to Idle unless StopFiring or a pool return ends it
 * first. Fire reads the target point and range as they stand, so both must be set beforehand.
 * PredictTargetPosition only computes a lead and changes no aim.
 */
#include "game/combat/weapons/WeaponBase.h"

#include <cmath>
#include <limits>

#include "engine/core/Failure.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Random.h"
#include "game/actors/Actor.h"
#include "game/combat/missiles/MissileBase.h"
#include "game/core/Pool.h"
#include "game/services/SoundManager.h"

namespace game {

namespace {

bool IsFinite(const eng::Vector3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// Dropping the height before normalizing leaves only the heading, so a target on higher ground
// does not widen the angle measured in SingleShot.
eng::Vector3 Flat(eng::Vector3 v) {
    v.y = 0;
    return v.Normalized();
}

}  // namespace

eng::Transform* WeaponBase::FirePoint() const {
    return _firePoint.Get();
}

eng::Vector3 WeaponBase::FirePosition() const {
    if (eng::Transform* point = FirePoint()) return point->Position();
    return Transform().Position();
}

eng::Vector3 WeaponBase::FireForward() const {
    if (eng::Transform* point = FirePoint()) return point->Forward();
    return Transform().Forward();
}

float WeaponBase::FiringDelay() const {
    // A rate of 4 gives 0.25 s; the test keeps a zero rate from dividing by zero.
    return _fireRate > 0 ? 1.0f / _fireRate : std::numeric_limits<float>::max();
}

float WeaponBase::CurrentMissileSpeed() const {
    // A running mean: instant missiles answer the largest float, and a plain sum of two of them
    // would overflow to infinity.
    float mean = 0;
    int count = 0;
    for (const MissileSettings& settings : _missileSettings) {
        const MissileBase* missile =
            settings.MissileTemplate ? settings.MissileTemplate->GetComponent<MissileBase>() : nullptr;
        if (!missile) continue;
        ++count;
        // Speeds 10, 20 and 30 move the mean from 10 to 15 to 20. Slots without a missile are not
        // counted, so they do not pull it down.
        mean += (missile->GetMissileSpeed() - mean) / static_cast<float>(count);
    }
    return count > 0 && std::isfinite(mean) ? mean : 0.0f;
}

eng::Vector3 WeaponBase::PredictTargetPosition(const eng::Vector3& shooterPos, const eng::Vector3& targetPos,
                                               const eng::Vector3& targetVelocity) const {
    if (_missileSettings.empty()) {
        WarnEmptySettingsOnce();
        return targetPos;
    }
    if (targetVelocity.SqrMagnitude() <= 0 || !IsFinite(targetVelocity)) return targetPos;
    const float speed = CurrentMissileSpeed();
    if (!(speed > 0) || !std::isfinite(speed)) return targetPos;
    // At 20 m and 10 m/s the lead is 2 s, so a target moving at 3 m/s is aimed at 6 m ahead. The
    // largest float as speed makes the lead practically zero.
    const float lead = eng::Vector3::Distance(shooterPos, targetPos) / speed;
    const eng::Vector3 predicted = targetPos + targetVelocity * lead;
    return IsFinite(predicted) ? predicted : targetPos;
}

void WeaponBase::AssignToActor(Actor* actor) {
    _carrierSubscriptions.Clear();
    _carrier.Reset(actor);
    // A new assignment rearms the missing-carrier error, so the next failure is logged again.
    _noCarrierLogged = false;
    if (actor) {
        // A fallen carrier's weapon falls silent at once, whoever else is listening.
        actor->IsDeadValue()
            .Subscribe([this](const bool& dead) {
                if (dead) StopFiring();
            })
            .AddTo(_carrierSubscriptions);
    }
    EquipObject::AssignToActor(actor);
}

void WeaponBase::SingleShot() {
    if (!HasCarrierToFire()) return;
    if (_useAngleWeaponPlayer) {
        const eng::Transform& carrier = Carrier()->Transform();
        const eng::Vector3 toTarget = Flat(_targetPos - carrier.Position());
        const eng::Vector3 facing = Flat(carrier.Forward());
        // With the default limit of 5 degrees, a target 4 degrees off the carrier's heading is
        // shot at and one 6 degrees off is refused.
        if (eng::Vector3::Angle(toTarget, facing) > _angleWeaponPlayer) return;
    }
    Fire();
}

void WeaponBase::StopFiring() {
    if (_weaponState.Value() == WeaponStates::Firing) _weaponState.SetValue(WeaponStates::Idle);
}

bool WeaponBase::CanShootAtEnemy() const {
    const eng::Vector3 v = _targetPos - FirePosition();
    const float distance = v.Magnitude();
    const float c = eng::Vector3::Dot(Transform().Forward(), v.Normalized());
    // The default cosine window of 0.5 to 1 is a cone of 60 degrees to each side of the weapon's
    // forward. With a range of 3, a target 2 m away at 70 degrees (cosine 0.34) is refused, while
    // at 0.8 m the cone is waived and only the range counts.
    if ((c < _dotDirFiringRange.x || c > _dotDirFiringRange.y) && distance > 1) return false;
    return distance < _firingRange;
}

void WeaponBase::WarnEmptySettingsOnce() const {
    // No rent or assignment clears this flag, unlike the missing-carrier one, so a pooled weapon
    // warns once in its whole life.
    if (_emptySettingsLogged) return;
    _emptySettingsLogged = true;
    eng::Warn(GameObject().Name(), "has no missile settings", "it aims without lead and launches nothing");
}

void WeaponBase::Fire() {
    if (_missileSettings.empty()) WarnEmptySettingsOnce();
    const eng::Vector3 origin = FirePosition();
    eng::Vector3 dir = (_targetPos - origin).Normalized();
    // A target point exactly on the fire point leaves no direction to normalize, so the shot
    // follows the fire point's forward.
    if (dir == eng::Vector3::Zero()) dir = FireForward();
    for (const MissileSettings& settings : _missileSettings) {
        const float r = eng::Random::Range(settings.RandomRotation.x, settings.RandomRotation.y) * 0.5f;
        // The slot's random turn shifts the centre of the spread, and the grouping angle opens it
        // to both sides. With RandomRotation (-10, 10), r lies between -5 and 5; for r = 4 and a
        // grouping angle of 3, the missile leaves between 1 and 7 degrees about world up.
        const eng::Quaternion left = eng::Quaternion::AngleAxis(r - _shotGroupingAngle, eng::Vector3::Up());
        const eng::Quaternion right = eng::Quaternion::AngleAxis(r + _shotGroupingAngle, eng::Vector3::Up());
        const eng::Vector3 forward = eng::Quaternion::Slerp(left, right, eng::Random::Value()) * dir;
        MissileBase* missile = RentMissile(settings, forward);
        // A slot that yields no missile is skipped, and the remaining slots still launch.
        if (!missile) continue;
        missile->Init(Carrier(), _firingRange);
        MarkFiring();
    }
    // Played after the loop, so a shot with several slots makes one sound, not one per missile.
    PlayShotSound();
}

void WeaponBase::PlayShotSound() {
    if (_shotSounds.empty()) return;
    const eng::AudioClip* clip =
        _shotSounds[eng::Random::Range(0, static_cast<int>(_shotSounds.size()))].Get();
    if (!clip) return;
    if (SoundManager* sound = SoundManager::Instance()) sound->PlayClip(*clip);
}

MissileBase* WeaponBase::RentMissile(const MissileSettings& settings, const eng::Vector3& forward) {
    MissileBase* prototype =
        settings.MissileTemplate ? settings.MissileTemplate->GetComponent<MissileBase>() : nullptr;
    Pool* pool = Pool::Instance();
    if (!prototype || !pool) {
        eng::Log::Error("Can't create missile on " + GameObject().Name() + "!!! ");
        return nullptr;
    }
    // A child missile moves with the weapon, which is why OnBeforeReturnToPool has to end its
    // flight before the weapon is stored.
    eng::Transform* parent = _makeMissileChild ? &Transform() : nullptr;
    const eng::Quaternion rotation = eng::Quaternion::LookRotation(forward, eng::Vector3::Up());
    return dynamic_cast<MissileBase*>(pool->CreateObject(prototype, parent, FirePosition(), rotation));
}

bool WeaponBase::HasCarrierToFire() {
    if (Carrier()) return true;
    if (!_noCarrierLogged) {
        _noCarrierLogged = true;
        eng::Fail(GameObject().Name(), "asked to fire without a carrier", "no missile is launched");
    }
    return false;
}

void WeaponBase::MarkFiring() {
    _weaponState.SetValue(WeaponStates::Firing);
    // The countdown is reset, not extended: several missiles in one shot still give a single
    // _defaultTimeToIdle.
    _timeLeftToIdle = _defaultTimeToIdle;
}

void WeaponBase::Update() {
    if (_weaponState.Value() != WeaponStates::Firing) return;
    _timeLeftToIdle -= eng::Time::DeltaTime();
    // With the default of 1 s, shots 0.5 s apart keep the state Firing without a gap, and it turns
    // Idle about 1 s after the last launch.
    if (_timeLeftToIdle <= 0) _weaponState.SetValue(WeaponStates::Idle);
}

void WeaponBase::OnDestroy() {
    // The death callback captures this weapon, so it must not outlive it.
    _carrierSubscriptions.Clear();
}

void WeaponBase::OnBeforeRentFromPool() {
    EquipObject::OnBeforeRentFromPool();
    _weaponState.SetValue(WeaponStates::Idle);
    _timeLeftToIdle = 0;
    _targetPos = eng::Vector3::Zero();
    _noCarrierLogged = false;
}

void WeaponBase::OnReturnToPool() {
    // A weapon put away mid-burst must not come back Firing to its next carrier.
    _carrierSubscriptions.Clear();
    // Without a carrier, HasCarrierToFire refuses every shot until the next AssignToActor.
    _carrier.Reset();
    _timeLeftToIdle = 0;
    _weaponState.SetValue(WeaponStates::Idle);
}

void WeaponBase::OnBeforeReturnToPool() {
    // Missiles flying as the weapon's children would be packed away inside it, still counted as
    // rented: they end their flight first.
    for (MissileBase* missile : GameObject().GetComponentsInChildren<MissileBase>()) {
        // Missiles already idle in their pool are passed over, so none is returned twice.
        if (!missile->IsIdleInPool()) missile->ReturnToPool();
    }
}

// Lists authored settings only; the state, countdown, carrier and target point are run-time values
// set by the pool hooks and the controller.
void WeaponBase::Reflect(eng::Fields& f) {
    f("_name", _name);
    f("_weaponClass", _weaponClass);
    f("_missileSettings", _missileSettings);
    f("_shotSounds", _shotSounds);
    f("_fireRate", _fireRate);
    f("_makeMissileChild", _makeMissileChild);
    f("_firePoint", _firePoint);
    f("_shotGroupingAngle", _shotGroupingAngle);
    f("_useAngleWeaponPlayer", _useAngleWeaponPlayer);
    f("_angleWeaponPlayer", _angleWeaponPlayer);
    f("_doNotUseMountPoint", _doNotUseMountPoint);
    f("_dotDirFiringRange", _dotDirFiringRange);
    f("_defaultTimeToIdle", _defaultTimeToIdle);
    f("_firingRange", _firingRange);
}

}  // namespace game
