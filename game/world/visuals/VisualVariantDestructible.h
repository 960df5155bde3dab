// The look of a breakable: the normal or the broken model from the owner's
// broken flag, an explosion effect at the moment it breaks, and every push of
// the owner republished for the loose parts.
#pragma once

#include <string>

#include "engine/core/AssetRef.h"
#include "engine/core/GameObject.h"
#include "engine/rx/EventStream.h"
#include "engine/rx/SubscriptionGroup.h"
#include "game/world/breakables/PushParams.h"
#include "game/world/visuals/VisualVariant.h"

namespace game {

class BreakableLevelObject;

class VisualVariantDestructible : public VisualVariant {
public:
    void Init(LevelObjectBase* levelObjectOwner) override;
    /// Republishes a push of the owner.
    void PushParts(const PushParams& pushParams) { _onPushAsObservable.Publish(pushParams); }
    /// The owner bound by the last Init when it is a breakable, else nullptr.
    BreakableLevelObject* Breakable() const;

    const eng::EventStream<>& AfterRentFromPool() const { return _afterRentFromPool; }
    const eng::EventStream<>& AfterReturnToPool() const { return _afterReturnToPool; }
    const eng::EventStream<PushParams>& OnPushAsObservable() const { return _onPushAsObservable; }

    void OnAfterRentFromPool() override;
    void OnAfterReturnToPool() override;
    void OnDestroy() override;
    void Reflect(eng::Fields& f) override;

private:
    eng::AssetRef<eng::GameObject> _explosionFx;  ///< Effect template played where it breaks; may be empty.
    std::string _breakSound;                      ///< Clip played when it breaks; empty for none.
    eng::Ref<eng::GameObject> _normalRoot;
    eng::Ref<eng::GameObject> _brokenRoot;
    eng::EventStream<> _afterRentFromPool;
    eng::EventStream<> _afterReturnToPool;
    eng::EventStream<PushParams> _onPushAsObservable;
    eng::SubscriptionGroup _levelObjectCompositeDisposable;
};

}  // namespace game
