// Where the drawn path must end. When a collider carrying the Player enters
// its trigger while it is open, the point counts as reached after a delay of
// real time (so slow motion does not stretch it); entering again restarts the
// delay, leaving changes nothing. A chunk counts it as a goal.
#pragma once

#include "engine/core/Ref.h"
#include "engine/rx/ObservableValue.h"
#include "engine/rx/Subscription.h"
#include "game/combat/IGoalObject.h"
#include "game/world/LevelObjectBase.h"

namespace game {

class FinishPoint : public LevelObjectBase, public IGoalObject {
public:
    LevelObjectTypes GetLevelObjectType() const override { return LevelObjectTypes::Simple; }
    /// True once the player has been inside long enough; false again after a return to the pool.
    const eng::ReadOnlyObservableValue<bool>& IsComplete() const override { return _isReached; }
    bool IsOpened() const { return _isOpened; }

    void OnAfterRentFromPool() override;
    void OnReturnToPool() override;
    void OnTriggerEnter(eng::Collider& other) override;
    void OnDestroy() override;
    void Reflect(eng::Fields& f) override;

private:
    void UpdateVisual();

    float _finishDelay = 0.5f;  ///< Seconds of real time between arrival and the point counting as reached.
    eng::Ref<eng::GameObject> _openedRoot;  ///< Shown while open; may be absent.
    eng::Ref<eng::GameObject> _closedRoot;  ///< Shown while closed; may be absent.
    bool _isOpened = false;
    eng::ObservableValue<bool> _isReached{false};
    eng::Subscription _delayDisposable;
};

}  // namespace game
