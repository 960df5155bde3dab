// A door that bursts open once the player has touched it for a moment: one
// touch is enough, leaving early does not stop it. When it bursts it turns the
// enemies' heads, may ask for a slow-motion moment, and its look hits the
// receivers collected behind it. Its
// triggers are wired in the template: the touch area calls StartInteract and
// StopInteract, the area behind it AddDamageTarget and RemoveDamageTarget.
#pragma once

#include <vector>

#include "engine/core/Ref.h"
#include "engine/rx/EventStream.h"
#include "engine/rx/ObservableValue.h"
#include "engine/rx/Subscription.h"
#include "engine/rx/SubscriptionGroup.h"
#include "game/combat/IPointOfInterest.h"
#include "game/world/LevelObjectBase.h"
#include "game/world/doors/IPlayerInteract.h"

namespace eng {
class Collider;
}

namespace game {

class Door : public LevelObjectBase, public IPlayerInteract, public IPointOfInterest {
public:
    LevelObjectTypes GetLevelObjectType() const override { return LevelObjectTypes::Simple; }

    void StartInteract(eng::Collider& other);
    void StopInteract(eng::Collider& other);
    void AddDamageTarget(eng::Collider& collider);
    void RemoveDamageTarget(eng::Collider& collider);

    const eng::ReadOnlyObservableValue<bool>& IsInteracted() const override { return _inInteraction; }
    const eng::ReadOnlyObservableValue<bool>& IsComplete() const { return _isComplete; }
    /// The receivers collected behind the door (colliders still alive).
    std::vector<eng::Collider*> Colliders() const;
    const eng::EventStream<IPointOfInterest*>& OnTriggerAsObservable() const override {
        return _onTriggerAsObservable;
    }
    eng::Vector3 GetWorldPos() const override;
    float TimeElapsed() const { return _timeElapsed; }

    void OnCreate() override;
    void OnAfterRentFromPool() override;
    void OnReturnToPool() override;
    void OnDestroy() override;
    void Reflect(eng::Fields& f) override;

private:
    void InteractionStep();

    float _breakTime = 0.5f;    ///< Seconds of game time from the first touch to the burst. [Limit: >= 0]
    bool _enableSlowMo = true;  ///< Asks for a slow-motion moment when it bursts.
    std::vector<eng::Ref<eng::Collider>> _colliders;
    eng::EventStream<IPointOfInterest*> _onTriggerAsObservable;
    eng::ObservableValue<bool> _inInteraction{false};
    eng::ObservableValue<bool> _isComplete{false};
    float _timeElapsed = 0;
    eng::Subscription _interactionCorr;
    eng::SubscriptionGroup _compositeDisposable;
};

}  // namespace game
