/*
 * Turns the completion of a door into a physical burst. Init subscribes to the Door above it, and
 * a true value runs Burst: obstacle off, sound, hits on what the door's colliders belong to, then
 * impulses on the boards, which _parts goes on to hide. Pooling undoes this in two steps: the
 * subscription and the parts are stopped before the return, the boards and the obstacle brought
 * back after it. Init has to run again for the next use, since nothing else subscribes to the
 * door.
 */
#include "game/world/visuals/PhysicalDoorVisualVariant.h"

#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Random.h"
#include "engine/physics/Collider.h"
#include "game/actors/Player.h"
#include "game/combat/IDamageReceiver.h"
#include "game/combat/IPushable.h"
#include "game/core/GameManager.h"
#include "game/world/ColliderLookup.h"
#include "game/world/doors/Door.h"
#include "game/world/visuals/WorldFx.h"

namespace game {
namespace {

eng::Vector3 RandomIn(const eng::Vector3& min, const eng::Vector3& max) {
    return {eng::Random::Range(min.x, max.x), eng::Random::Range(min.y, max.y),
            eng::Random::Range(min.z, max.z)};
}

}  // namespace

void PhysicalDoorVisualVariant::Reflect(eng::Fields& f) {
    f("_rigidbodies", _rigidbodies);
    f("_obstacle", _obstacle);
    f("_minRandomForce", _minRandomForce);
    f("_maxRandomForce", _maxRandomForce);
    f("_doorPushMultiplier", _doorPushMultiplier);
    f("_minRandomTorque", _minRandomTorque);
    f("_maxRandomTorque", _maxRandomTorque);
    f("_doorTorqueMultiplier", _doorTorqueMultiplier);
    f("_enemyPushMultiplier", _enemyPushMultiplier);
    f("_enemyDamage", _enemyDamage);
    f("_burstSound", _burstSound);
    _hide.ReflectAsOwnerFields(f);
}

void PhysicalDoorVisualVariant::OnCreate() {
    VisualVariant::OnCreate();
    // PushDoor works on this copy, not on _rigidbodies, so the boards have to be handed over
    // before the first burst.
    _parts.Parts() = _rigidbodies;
}

void PhysicalDoorVisualVariant::Init(LevelObjectBase* levelObjectOwner) {
    // Init runs again on reuse; a subscription left from the last one would make a single
    // completion burst twice.
    _compositeDisposable.Clear();
    VisualVariant::Init(levelObjectOwner);
    _door.Reset(GameObject().GetComponentInParent<Door>(true));
    Door* door = _door.Get();
    if (!door) return;
    door->IsComplete()
        .Subscribe([this](const bool& complete) {
            if (complete) Burst();
        })
        .AddTo(_compositeDisposable);
}

void PhysicalDoorVisualVariant::Burst() {
    if (eng::GameObject* obstacle = _obstacle.Get()) obstacle->SetActive(false);
    WorldFx::PlaySound(_burstSound);
    AffectTargets();
    PushDoor();
}

void PhysicalDoorVisualVariant::AffectTargets() {
    Door* door = _door.Get();
    if (!door) return;
    const eng::Vector3 origin = Transform().Position();
    // Collected first: a hit may return a receiver to its pool and drop its collider.
    const std::vector<eng::Collider*> colliders = door->Colliders();
    std::vector<eng::Ref<eng::Collider>> targets(colliders.begin(), colliders.end());
    for (const eng::Ref<eng::Collider>& ref : targets) {
        eng::Collider* collider = ref.Get();
        if (!collider || !collider->IsActiveAndEnabled()) continue;
        IPushable* pushable = FindOnCollider<IPushable>(*collider);
        IDamageReceiver* receiver = FindOnCollider<IDamageReceiver>(*collider);
        if (!receiver) {
            // Something that can be pushed but not damaged has no world position to ask for here,
            // so it goes along the door's forward axis.
            if (pushable) pushable->Push(eng::Vector3::Zero(), Transform().Forward(), _enemyPushMultiplier);
            continue;
        }
        if (receiver->IsDead()) continue;
        const eng::Vector3 aim = receiver->GetWorldPos() + receiver->GetAimOffset();
        // Not normalized: its length is the distance from this look to the receiver.
        const eng::Vector3 away = receiver->GetWorldPos() - origin;
        receiver->MakeDamage(_enemyDamage, aim, away);
        // The hit may have destroyed the collider and the pushable with it, so the reference is
        // checked again before the raw pointer is used.
        if (pushable && ref.Get()) pushable->Push(aim, away, _enemyPushMultiplier);
    }
}

void PhysicalDoorVisualVariant::PushDoor() {
    eng::Vector3 playerPos = Transform().Position() - Transform().Forward();
    if (GameManager* manager = GameManager::Instance()) {
        eng::Ref<Player> player = manager->CurrentPlayer().Value();
        if (player) playerPos = player->GetWorldPos();
    }
    const eng::Vector3 towardPlayer = (playerPos - Transform().Position()).Normalized();
    for (const eng::Ref<eng::Rigidbody>& ref : _parts.Parts()) {
        eng::Rigidbody* part = ref.Get();
        if (!part) continue;
        const eng::Vector3 force = RandomIn(_minRandomForce, _maxRandomForce);
        const eng::Vector3 torque = RandomIn(_minRandomTorque, _maxRandomTorque);
        // Has to come before the forces, because a kinematic body does not react to them.
        part->SetIsKinematic(false);
        // Along the board's own forward axis, turned to point away from the player.
        eng::Vector3 axis = eng::Vector3(0, 0, 1);
        // The force is given in the board's own frame, so only the sign of its z axis is chosen. A
        // board facing the player is 180 degrees off the wanted direction and gets (0, 0, -1); one
        // facing away is at 0 and keeps (0, 0, 1).
        if (eng::Vector3::Angle(part->Transform().Forward(), towardPlayer * -1.0f) > 90.0f)
            axis = axis * -1.0f;
        // The random part is added after the multiplier and is not scaled by it: axis (0, 0, 1)
        // times 2 plus force (0.5, 1, 0) gives (0.5, 1, 2).
        part->AddRelativeForce(axis * _doorPushMultiplier + force, eng::ForceMode::Impulse);
        part->AddRelativeTorque(torque * _doorTorqueMultiplier, eng::ForceMode::Force);
    }
    _parts.StartHiding(_hide);
}

void PhysicalDoorVisualVariant::OnBeforeReturnToPool() {
    VisualVariant::OnBeforeReturnToPool();
    _compositeDisposable.Clear();
    _parts.Stop();
}

void PhysicalDoorVisualVariant::OnAfterReturnToPool() {
    VisualVariant::OnAfterReturnToPool();
    _parts.Restore();
    // Burst switched it off; without this a reused door would start with its way already open.
    if (eng::GameObject* obstacle = _obstacle.Get()) obstacle->SetActive(true);
}

void PhysicalDoorVisualVariant::OnDestroy() {
    _parts.Stop();
    _compositeDisposable.Clear();
    VisualVariant::OnDestroy();
}

}  // namespace game
