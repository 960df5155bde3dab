// A goal area that fills while the player stands in it (repair, rescue,
// defuse) and completes when full. With requiresPresence, leaving pauses it,
// and without wasteless the progress drains while the player is away. A zone
// that needs keys charges the player once, on his first entry with enough keys.
#pragma once

#include "engine/core/Ref.h"
#include "engine/rx/ObservableValue.h"
#include "engine/rx/Subscription.h"
#include "engine/rx/SubscriptionGroup.h"
#include "game/combat/IGoalObject.h"
#include "game/world/LevelObjectBase.h"
#include "game/world/doors/IPlayerInteract.h"
#include "game/world/doors/IProgressPercentTarget.h"

namespace game {

class InteractZone : public LevelObjectBase,
                     public IProgressPercentTarget,
                     public IGoalObject,
                     public IPlayerInteract {
public:
    LevelObjectTypes GetLevelObjectType() const override { return LevelObjectTypes::Simple; }
    const eng::ReadOnlyObservableValue<float>& ProgressPercent() const override { return _progressPercent; }
    const eng::ReadOnlyObservableValue<bool>& IsComplete() const override { return _isComplete; }
    const eng::ReadOnlyObservableValue<bool>& IsInteracted() const override { return _inInteraction; }
    float TimeElapsed() const { return _timeElapsed.Value(); }
    bool WasKeysSpent() const { return _wasKeysSpent; }
    bool IsRunning() const { return !_interactionCorr.IsDisposed(); }

    void AssignToChunk(Chunk& chunk) override;
    void OnTriggerEnter(eng::Collider& other) override;
    void OnTriggerExit(eng::Collider& other) override;
    void OnCreate() override;
    void OnReturnToPool() override;
    void OnAfterReturnToPool() override;
    void OnDestroy() override;
    void Reflect(eng::Fields& f) override;

private:
    void InteractionStep();
    void StartRoutine();

    float _interactionTime = 2;  ///< Seconds of presence to complete; 0 completes at the first entry.
    bool _requiresPresence = false;
    bool _wasteless = false;
    eng::Ref<eng::Component> _target;  ///< Goal marker, enabled while not complete; may be absent.
    eng::Ref<eng::GameObject> _uncompletedRoot;
    eng::Ref<eng::GameObject> _completedRoot;
    bool _needsKey = false;
    int _keysCount = 1;  ///< Keys the first entry costs. [Limit: >= 0]

    eng::ObservableValue<bool> _isComplete{false};
    eng::ObservableValue<bool> _inInteraction{false};
    eng::ObservableValue<float> _timeElapsed{0};
    eng::ObservableValue<float> _progressPercent{0};
    bool _wasKeysSpent = false;
    eng::SubscriptionGroup _compositeDisposable;
    eng::Subscription _interactionCorr;
};

}  // namespace game
