/*
 * Switches a breakable's look with its broken flag and passes on its pushes and pool events. Init
 * ties the look to the owner through two subscriptions in one group, which is emptied on
 * rebinding, return to the pool and destruction. An owner that is not a breakable is still stored,
 * but gets no subscriptions.
 */
#include "game/world/visuals/VisualVariantDestructible.h"

#include "engine/core/Fields.h"
#include "engine/core/Transform.h"
#include "game/world/breakables/BreakableLevelObject.h"
#include "game/world/visuals/WorldFx.h"

namespace game {

void VisualVariantDestructible::Reflect(eng::Fields& f) {
    f("_explosionFx", _explosionFx);
    f("_breakSound", _breakSound);
    f("_normalRoot", _normalRoot);
    f("_brokenRoot", _brokenRoot);
}

BreakableLevelObject* VisualVariantDestructible::Breakable() const {
    return dynamic_cast<BreakableLevelObject*>(Owner());
}

void VisualVariantDestructible::Init(LevelObjectBase* levelObjectOwner) {
    _levelObjectCompositeDisposable.Clear();
    VisualVariant::Init(levelObjectOwner);
    BreakableLevelObject* breakable = Breakable();
    if (!breakable) return;
    breakable->IsBroken()
        .Subscribe([this](const bool& broken) {
            if (eng::GameObject* normal = _normalRoot.Get()) normal->SetActive(!broken);
            if (eng::GameObject* brokenRoot = _brokenRoot.Get()) brokenRoot->SetActive(broken);
            BreakableLevelObject* owner = Breakable();
            // Both roots are already switched here, so going back to unbroken changes the model
            // without effect or sound.
            if (!broken || !owner) return;
            WorldFx::Play(_explosionFx, GameObject().Name(), owner->Transform().Position());
            WorldFx::PlaySound(_breakSound);
        })
        .AddTo(_levelObjectCompositeDisposable);
    breakable->OnPushAsObservable()
        .Subscribe([this](const PushParams& push) { PushParts(push); })
        .AddTo(_levelObjectCompositeDisposable);
}

void VisualVariantDestructible::OnAfterRentFromPool() {
    VisualVariant::OnAfterRentFromPool();
    _afterRentFromPool.Publish();
}

void VisualVariantDestructible::OnAfterReturnToPool() {
    VisualVariant::OnAfterReturnToPool();
    _levelObjectCompositeDisposable.Clear();
    // Published after the group is emptied, so listeners run when the owner no longer drives this
    // look.
    _afterReturnToPool.Publish();
}

void VisualVariantDestructible::OnDestroy() {
    _levelObjectCompositeDisposable.Clear();
    VisualVariant::OnDestroy();
}

}  // namespace game
