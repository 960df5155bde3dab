/*
 * Collects the rigid bodies below this object once and throws them when a push arrives through the
 * destructible look. The look supplies both signals: a push leads to PushParts, and its return to
 * the pool restores the parts.
 */
#include "game/world/breakables/BreakableParts.h"

#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "game/core/Ext.h"
#include "game/world/breakables/BreakableLevelObject.h"
#include "game/world/visuals/VisualVariantDestructible.h"

namespace game {

void BreakableParts::Reflect(eng::Fields& f) {
    f("_randForceMultiplier", _randForceMultiplier);
    _hide.ReflectAsOwnerFields(f);
}

void BreakableParts::OnCreate() {
    _visualVariant.Reset(GameObject().GetComponent<VisualVariantDestructible>());
    if (VisualVariantDestructible* variant = _visualVariant.Get()) {
        variant->AfterReturnToPool().Subscribe([this] { _parts.Restore(); }).AddTo(_compositeDisposable);
        variant->OnPushAsObservable()
            .Subscribe([this](const PushParams& push) {
                // A hit that leaves the owner standing only shakes it; the parts fly once it is broken.
                const VisualVariantDestructible* owner = _visualVariant.Get();
                // Looked up at each push, because what counts is the owner's state at that moment.
                const BreakableLevelObject* breakable = owner ? owner->Breakable() : nullptr;
                if (breakable && breakable->IsBroken().Value()) PushParts(push.Direction, push.Force);
            })
            .AddTo(_compositeDisposable);
    }
    for (eng::Rigidbody* body : GameObject().GetComponentsInChildren<eng::Rigidbody>(false))
        _parts.Parts().emplace_back(body);
}

void BreakableParts::PushParts(const eng::Vector3& dir, float force) {
    for (const eng::Ref<eng::Rigidbody>& ref : _parts.Parts()) {
        eng::Rigidbody* part = ref.Get();
        if (!part) continue;
        // Drawn anew for each part: with force 10 and a range of 0.5 to 1.5, parts get between 5
        // and 15 times dir.
        const float multiplier = Ext::RandomValueInRange(_randForceMultiplier);
        // A kinematic body ignores forces, so this has to come before AddForce.
        part->SetIsKinematic(false);
        part->AddForce(dir * force * multiplier, eng::ForceMode::Force);
    }
    _parts.StartHiding(_hide);
}

void BreakableParts::OnDestroy() {
    _parts.Stop();
    _compositeDisposable.Clear();
}

}  // namespace game
