/*
 * Drops pieces of an equipped object as its damage receiver loses health, and puts them back for
 * reuse. OnCreate records where each piece belongs, Follow subscribes to the receiver once the
 * owner is initialised, and each health change detaches the pieces whose threshold is reached. A
 * detached piece stays off even if health rises; only Restore, run on both return to and rent from
 * the pool, reattaches it.
 */
#include "game/world/breakables/DetachOnHealthPointsAmount.h"

#include <algorithm>

#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Random.h"
#include "game/actors/EquipObject.h"
#include "game/combat/IDamageReceiver.h"
#include "game/core/Ext.h"

namespace game {

void DetachOnHealthPointsAmount::Reflect(eng::Fields& f) {
    f("_equipOwner", _equipOwner);
    f("_objects", _objects);
}

void DetachOnHealthPointsAmount::OnCreate() {
    // An authored owner takes precedence; the lookup only fills an empty field.
    if (!_equipOwner) _equipOwner.Reset(GameObject().GetComponent<EquipObject>());
    for (DetachObject& piece : _objects) {
        eng::Rigidbody* body = piece._rigidbody.Get();
        if (!body) continue;
        piece.restoreParent.Reset(body->Transform().Parent());
        piece.restorePosition = body->Transform().LocalPosition();
        piece.restoreRotation = body->Transform().LocalRotation();
    }
    EquipObject* owner = _equipOwner.Get();
    if (!owner) return;
    owner->OnInitializedAsObservable().Subscribe([this] { Follow(); }).AddTo(_compositeDisposable);
    owner->OnReturnToPoolAsObservable().Subscribe([this] { Restore(); }).AddTo(_compositeDisposable);
    owner->OnRentFromPoolAsObservable().Subscribe([this] { Restore(); }).AddTo(_compositeDisposable);
}

void DetachOnHealthPointsAmount::Follow() {
    // The owner may be initialised again under another receiver; without this the old one would go
    // on dropping pieces.
    _receiverCompositeDisposable.Clear();
    _damageReceiver = GameObject().GetComponentInParent<IDamageReceiver>(true);
    _damageReceiverHolder.Reset(dynamic_cast<eng::Component*>(_damageReceiver));
    if (!_damageReceiver) return;
    _damageReceiver->OnHealthPointsChangeAsObservable()
        .Subscribe([this](const eng::Vector2Int& health) {
            // A maximum of 0 would divide by zero: nothing falls off a receiver without health.
            if (health.y <= 0) return;
            // 30 of 100 health gives 0.3: a piece with _healthRange 0.3 falls, one with 0.25
            // stays. The casts matter, as integer division would give 0 and drop both.
            const float fraction =
                std::clamp(static_cast<float>(health.x) / static_cast<float>(health.y), 0.f, 1.f);
            for (DetachObject& piece : _objects) {
                if (fraction <= piece._healthRange) Detach(piece);
            }
        })
        .AddTo(_receiverCompositeDisposable);
}

void DetachOnHealthPointsAmount::Detach(DetachObject& piece) {
    eng::Rigidbody* body = piece._rigidbody.Get();
    // Every later health change below the threshold comes here again; the flag keeps a fallen
    // piece from being thrown twice.
    if (!body || piece.WasDetached) return;
    piece.WasDetached = true;
    body->Transform().SetParent(nullptr, true);
    body->SetIsKinematic(false);
    eng::Vector3 force = eng::Random::OnUnitSphere() * Ext::RandomValueInRange(piece._pushRandomForceRange) +
                         eng::Vector3::Up() * Ext::RandomValueInRange(piece._pushUpForceRange);
    // The reference is tested, not the raw pointer, which cannot tell that the receiver is gone.
    if (piece._addLastDamagePushDir && _damageReceiverHolder)
        force = force + _damageReceiver->GetLastDamageDir() *
                            Ext::RandomValueInRange(piece._lastDamagePushForceRange);
    body->AddForce(force, eng::ForceMode::Impulse);
    body->AddTorque(eng::Random::OnUnitSphere() * Ext::RandomValueInRange(piece._torqForceRange),
                    eng::ForceMode::Impulse);
}

void DetachOnHealthPointsAmount::Restore() {
    for (DetachObject& piece : _objects) {
        eng::Rigidbody* body = piece._rigidbody.Get();
        if (!body) continue;
        piece.WasDetached = false;
        body->SetIsKinematic(true);
        body->ResetMotion();
        body->Transform().SetParent(piece.restoreParent.Get(), false);
        // The saved pose is relative to the old parent, so it is applied after reattaching.
        body->Transform().SetLocalPosition(piece.restorePosition);
        body->Transform().SetLocalRotation(piece.restoreRotation);
    }
}

void DetachOnHealthPointsAmount::OnDestroy() {
    _compositeDisposable.Clear();
    _receiverCompositeDisposable.Clear();
}

}  // namespace game
