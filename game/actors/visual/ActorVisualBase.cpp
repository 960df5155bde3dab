/*
 * Carries a rented body through its life: OnCreate finds the parts that stay with the object, Init
 * binds it to one actor, and CleanUp, reached through OnReturnToPool, unbinds it. Subscriptions to
 * the owner sit in _actorCompositeDisposable and end with that owner, while the observers of the
 * equipment list sit in _compositeDisposable until OnDestroy. Those observers pass weapons on to
 * the owner's weapon controller whenever _equippedObjects changes. For that reason _actor has to
 * be set before equipment is mounted and must still be set while equipment is returned.
 */
#include "game/actors/visual/ActorVisualBase.h"

#include "engine/anim/AimRig.h"
#include "engine/anim/Animator.h"
#include "engine/core/Failure.h"
#include "engine/core/Fields.h"
#include "engine/core/Transform.h"
#include "engine/math/Random.h"
#include "engine/math/Vector2.h"
#include "game/actors/Actor.h"
#include "game/actors/EquipObject.h"
#include "game/actors/ragdoll/ActorRagdoll.h"
#include "game/combat/controllers/WeaponController.h"
#include "game/combat/weapons/WeaponBase.h"
#include "game/core/Ext.h"
#include "game/core/GameManagerConfig.h"
#include "game/core/Pool.h"
#include "game/world/VertexPainter.h"

namespace game {

eng::Transform& ActorVisualBase::RagdollPoint() {
    eng::Transform* point = _ragdollPoint.Get();
    return point ? *point : Transform();
}

game::ActorRagdoll* ActorVisualBase::ActorRagdoll() {
    // The flag records the search, not its success, so a body without a ragdoll does not search
    // its children again on later calls.
    if (!_ragdollLooked) {
        _ragdollLooked = true;
        _actorRagdoll.Reset(GameObject().GetComponentInChildren<game::ActorRagdoll>(true));
    }
    return _actorRagdoll.Get();
}

float ActorVisualBase::ShootingClipDuration(WeaponClasses weaponClass) const {
    const auto it = _shootingClipDurations.find(weaponClass);
    // The fallback of 1 makes the product in SetShootingSpeed equal to the plain fire rate.
    return it == _shootingClipDurations.end() ? 1.0f : it->second;
}

void ActorVisualBase::OnCreate() {
    _rig.Reset(GameObject().GetComponentInChildren<eng::AimRig>(true));
    _vertexPainter.Reset(GameObject().GetComponentInChildren<VertexPainter>(true));
    if (!_animator) _animator.Reset(GameObject().GetComponent<eng::Animator>());
    for (const ShootingClipSetting& setting : _shootingClipSettings) {
        if (!setting._clip) continue;
        // try_emplace keeps the first entry: if two settings name the same class with clips of 0.5
        // s and 0.8 s, 0.5 s stays.
        _shootingClipDurations.try_emplace(setting._weaponClass, setting._clip->Length());
    }
    // The owner's weapon controller carries exactly the weapons this body has mounted.
    _equippedObjects
        .ObserveAdd([this](int, EquipObject* const& equip) {
            // The owner is looked up when the event fires rather than captured, because this
            // observer outlives a single owner.
            game::Actor* owner = _actor.Value().Get();
            WeaponController* controller = owner ? owner->GetWeaponController() : nullptr;
            if (auto* weapon = dynamic_cast<WeaponBase*>(equip); weapon && controller)
                controller->AddWeapon(weapon);
        })
        .AddTo(_compositeDisposable);
    // A weapon has to be taken from the same controller that received it, so pieces must leave the
    // list while _actor still holds their owner.
    _equippedObjects
        .ObserveRemove([this](int, EquipObject* const& equip) {
            game::Actor* owner = _actor.Value().Get();
            WeaponController* controller = owner ? owner->GetWeaponController() : nullptr;
            if (auto* weapon = dynamic_cast<WeaponBase*>(equip); weapon && controller)
                controller->RemoveWeapon(weapon);
        })
        .AddTo(_compositeDisposable);
}

void ActorVisualBase::OnEquipMounted(EquipObject& equip) {
    if (const auto* weapon = dynamic_cast<const WeaponBase*>(&equip)) ChangeShootingSpeed(*weapon);
}

void ActorVisualBase::ChangeShootingSpeed(const WeaponBase& weapon) {
    SetShootingSpeed(weapon.WeaponClass(), weapon.FireRate());
}

// The order of the steps matters. The previous owner's subscriptions end before _actor changes,
// and _actor is set before MountEquip, which reads it for the piece and for the list observers.
// FollowOwner runs after the authored equipment is mounted, so a derived class can replace weapons
// already on the body. A null owner is accepted: the equipment is still mounted, but no owner
// events are followed.
void ActorVisualBase::Init(game::Actor* actorOwner) {
    // The paint is wiped before the painter reports to the new owner: reporting first would hand
    // the new owner the marks of the previous one.
    VertexPainter* painter = _vertexPainter.Get();
    if (painter) painter->Clear();
    if (painter) painter->Init(actorOwner);
    _actorCompositeDisposable.Clear();
    ReturnDeathFx();
    _actor.SetValue(eng::Ref<game::Actor>(actorOwner));
    if (actorOwner) {
        actorOwner->OnDeathAsObservable()
            .Subscribe([this](const eng::Vector3&) { OnDeath(); })
            .AddTo(_actorCompositeDisposable);
        actorOwner->OnHitAsObservable()
            .Subscribe([this](const eng::Vector3& hitPos) { OnHit(hitPos); })
            .AddTo(_actorCompositeDisposable);
        actorOwner->OnHealthPointsChangeAsObservable()
            .Subscribe([this](const eng::Vector2Int& health) {
                if (health.x > 0) SpawnHitLikeFx(_hitFxTemplate.Get());
            })
            .AddTo(_actorCompositeDisposable);
    }
    for (const EquipItem& item : _equip) {
        const EquipTemplate* choice = Ext::RandomElementByWeight(item._templates);
        // A drawn entry without a template reaches MountEquip as null and leaves the slot empty. A
        // missing slot does not stop the mounting: the piece then hangs under the visual itself.
        if (choice) MountEquip(item._slot.Get(), choice->_template.Get());
    }
    // CleanUp does not touch the rig, so a weight left by the previous owner has to be dropped
    // here.
    if (eng::AimRig* rig = _rig.Get()) rig->SetWeightImmediate(0);
    if (WeaponController* controller = actorOwner ? actorOwner->GetWeaponController() : nullptr) {
        controller->AttackingState()
            .Subscribe([this](const AttackingStates& state) {
                if (eng::AimRig* rig = _rig.Get())
                    rig->SetWeight(state == AttackingStates::Idle ? 0.0f : _rigWeight);
            })
            .AddTo(_actorCompositeDisposable);
    }
    if (actorOwner) FollowOwner(*actorOwner);
    InitializationFinished();
}

EquipObject* ActorVisualBase::MountEquip(eng::Transform* slot, eng::GameObject* templateRoot) {
    if (!templateRoot) return nullptr;
    Pool* pool = Pool::Instance();
    if (!pool) return nullptr;
    PoolableObject* rented = pool->CreateObject<PoolableObject>(templateRoot, slot ? slot : &Transform());
    if (!rented) return nullptr;
    auto* equip = dynamic_cast<EquipObject*>(rented);
    if (!equip) {
        // Nobody would ever hand it back: refuse it rather than leak one object per rent.
        eng::Warn(GameObject().Name(),
                  "equipment template '" + templateRoot->Name() + "' is not an EquipObject",
                  "it is returned to its pool unmounted");
        rented->ReturnToPool();
        return nullptr;
    }
    // The piece gets its owner before Add, because Add triggers the observer that hands a weapon
    // to the controller.
    equip->AssignToActor(_actor.Value().Get());
    _equippedObjects.Add(equip);
    eng::Transform& t = equip->Transform();
    // The slot alone decides the pose: any local scale, offset or rotation the rented piece brings
    // along is replaced.
    t.SetLocalScale(eng::Vector3::One());
    t.SetLocalPosition(eng::Vector3::Zero());
    t.SetLocalRotation(eng::Quaternion::Identity());
    OnEquipMounted(*equip);
    return equip;
}

void ActorVisualBase::SetShootingSpeed(WeaponClasses weaponClass, float fireRate) {
    eng::Animator* animator = _animator.Get();
    if (!animator) return;
    // A rate of 0 or less is "off": the shooting animation holds instead of running backwards.
    const float rate = fireRate > 0 ? fireRate : 0.0f;
    // A 0.5 s clip at 4 shots per second gives 0.5 * 4 = 2: at double speed the clip lasts 0.25 s,
    // exactly one shot interval.
    animator->SetFloat(_shootingSpeedMultParamName, ShootingClipDuration(weaponClass) * rate);
}

void ActorVisualBase::PushRagdoll(const eng::Vector3& pushPos, const eng::Vector3& pushDir,
                                  float forceAmount) {
    // Testing the flag first also spares bodies without this option the child search in
    // ActorRagdoll.
    if (!_useRagdollOnDeath) return;
    if (game::ActorRagdoll* ragdoll = ActorRagdoll()) ragdoll->PushRagdoll(pushPos, pushDir, forceAmount);
}

void ActorVisualBase::OnHit(const eng::Vector3& hitPos) {
    if (VertexPainter* painter = _vertexPainter.Get()) painter->Paint(hitPos);
}

void ActorVisualBase::OnDeath() {
    if (!_deathFxTemplate || !GameManagerConfig::IsBloodEnabled()) return;
    // A revived actor can die again without a new Init, so the earlier effect goes back first and
    // _deathFx tracks one effect at a time.
    ReturnDeathFx();
    PoolableObject* fx = nullptr;
    SpawnHitLikeFx(_deathFxTemplate.Get(), &fx);
    if (!fx) return;
    _deathFx.Reset(fx);
    // The effect goes home by itself after its lifetime and may then be rented by another actor:
    // from that moment it is no longer ours to return.
    _deathFxReturn = fx->OnReturnToPoolAsObservable().Subscribe([this] {
        _deathFx.Reset();
        _deathFxReturn.Dispose();
    });
}

// The early returns leave *rented untouched, so a caller that passes it must set it to nullptr
// beforehand, as OnDeath does.
void ActorVisualBase::SpawnHitLikeFx(eng::GameObject* templateRoot, PoolableObject** rented) {
    if (!templateRoot) return;
    Pool* pool = Pool::Instance();
    if (!pool) return;
    const eng::Vector2 n = eng::Random::InsideUnitCircle().Normalized();
    PoolableObject* prototype = templateRoot->GetComponent<PoolableObject>();
    // The effect starts one up vector above the visual and gets a random horizontal vector: a
    // circle point (0.3, 0.4) is normalized to (0.6, 0.8) and becomes (0.6, 0, 0.8).
    PoolableObject* fx = pool->CreateObject(prototype, nullptr, Transform().Position() + eng::Vector3::Up(),
                                            eng::Vector3(n.x, 0, n.y));
    if (fx) fx->InitializationFinished();
    if (rented) *rented = fx;
}

void ActorVisualBase::ReturnDeathFx() {
    // The subscription ends and the field is emptied before ReturnToPool, so the callback from
    // OnDeath cannot run in the middle of this return. The idle check keeps an effect that already
    // went home from being returned twice.
    _deathFxReturn.Dispose();
    PoolableObject* fx = _deathFx.Get();
    _deathFx.Reset();
    if (fx && !fx->IsIdleInPool()) fx->ReturnToPool();
}

void ActorVisualBase::ReturnEquipped(const std::function<bool(const EquipObject&)>& which) {
    // Counting down keeps the indices still to be visited valid: removing index 1 of three shifts
    // only index 2, which has been handled. Each piece leaves the list before it goes to the pool,
    // so the controller lets go of a weapon that is still rented.
    for (int i = _equippedObjects.Count() - 1; i >= 0; --i) {
        EquipObject* equip = _equippedObjects[i];
        if (which && !which(*equip)) continue;
        _equippedObjects.RemoveAt(i);
        if (!equip->IsIdleInPool()) equip->ReturnToPool();
    }
}

void ActorVisualBase::CleanUp() {
    // Owner events are cut off first so that none reaches a half-dismantled body. _actor is
    // emptied last because the removal observer, triggered by ReturnEquipped, needs it to find the
    // weapon controller.
    _actorCompositeDisposable.Clear();
    ReturnEquipped(nullptr);
    ReturnDeathFx();
    _actor.SetValue(eng::Ref<game::Actor>());
}

void ActorVisualBase::OnBeforeReturnToPool() {
    if (eng::GameObject* fxTemplate = _returnToPoolFx.Get()) {
        if (Pool* pool = Pool::Instance()) {
            PoolableObject* fx = pool->CreateObject(fxTemplate->GetComponent<PoolableObject>(), nullptr,
                                                    RagdollPoint().Position(), eng::Quaternion::Identity());
            if (fx) fx->InitializationFinished();
        }
    }
    PoolableObject::OnBeforeReturnToPool();
}

void ActorVisualBase::OnReturnToPool() {
    CleanUp();
    PoolableObject::OnReturnToPool();
}

void ActorVisualBase::OnDestroy() {
    // Only subscriptions are released here; equipment and the death effect are handed back by
    // CleanUp when the body returns to its pool.
    _actorCompositeDisposable.Clear();
    _deathFxReturn.Dispose();
    _compositeDisposable.Clear();
}

void ActorVisualBase::Reflect(eng::Fields& f) {
    f("_animator", _animator);
    f("_equip", _equip);
    f("_ragdollPoint", _ragdollPoint);
    f("_rigWeight", _rigWeight);
    f("_deathFxTemplate", _deathFxTemplate);
    f("_hitFxTemplate", _hitFxTemplate);
    f("_returnToPoolFx", _returnToPoolFx);
    f("_shootingClipSettings", _shootingClipSettings);
    f("_shootingSpeedMultParamName", _shootingSpeedMultParamName);
    f("_useRagdollOnDeath", _useRagdollOnDeath);
}

}  // namespace game
