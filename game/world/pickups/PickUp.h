// Soft currency or a key lying in the level. It hops up when placed, can be
// pulled to the player like a magnet (at the end of the stage, or soon after
// it is placed), and when the player touches its collection trigger it pays
// its amount into the wallet once, with an effect and a haptic. A collected
// pickup stays, invisible, until its life time or the chunk's clean-up
// returns it to its pool.
#pragma once

#include <string>

#include "engine/core/AssetRef.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/math/Curve.h"
#include "engine/rx/EventStream.h"
#include "engine/rx/ObservableValue.h"
#include "engine/rx/Subscription.h"
#include "engine/rx/SubscriptionGroup.h"
#include "game/core/GameStates.h"
#include "game/world/LevelObjectBase.h"

namespace eng {
class Collider;
class Rigidbody;
}  // namespace eng

namespace game {

class PickUp : public LevelObjectBase {
public:
    LevelObjectTypes GetLevelObjectType() const override { return LevelObjectTypes::Simple; }

    /// The collection entry point, relayed from the collection trigger: the player collects it.
    void TriggerEnter(eng::Collider& other);
    /// Returns it to its pool (for authored events).
    void Kill();
    const eng::EventStream<>& OnCollected() const { return _onCollected; }
    const eng::ReadOnlyObservableValue<bool>& IsCollected() const { return _isCollected; }
    bool IsPulled() const { return !_disposable.IsDisposed(); }
    bool MagnetPending() const { return !_timerDisposable.IsDisposed(); }
    CurrencyType Currency() const { return _currencyType; }
    int Amount() const { return _amount; }

    void OnCreate() override;
    void OnBeforeRentFromPool() override;
    void OnAfterRentFromPool() override;
    void OnReturnToPool() override;
    void OnDestroy() override;
    void Reflect(eng::Fields& f) override;

private:
    void Collect();
    void StopTimers();
    void StartMagnetTimer();
    void StartPull();
    void PullStep();

    eng::Ref<eng::GameObject> _visualRoot;
    CurrencyType _currencyType = CurrencyType::Soft;
    eng::AssetRef<eng::GameObject> _pickUpFx;
    std::string _pickUpSound;  ///< Clip played on collection; empty for none.
    int _amount = 50;
    float _lifeTime = -1;  ///< Seconds until it goes back to its pool; <= 0 never.
    bool _movePointsToUi = true;
    bool _enableMagnet = true;
    float _pushForceOnSpawn = 1;  ///< Upward impulse when placed.
    float _magnetStartDelay = 2;  ///< Seconds before the pull starts.
    float _moveSpeed = 5;         ///< Pull speed. [Units: m/s] [Limit: >= 0]
    eng::Curve _moveSpeedMultByDist = eng::Curve::Constant(0, 1, 1);
    bool _magnetOnStart = false;
    int _hapticTypes = 4;  ///< Light impact.

    eng::Ref<eng::Rigidbody> _rigid;
    eng::Ref<eng::Collider> _collider;
    eng::ObservableValue<bool> _isCollected{false};
    eng::EventStream<> _onCollected;
    eng::Subscription _lifeTimeDisposable;
    eng::Subscription _timerDisposable;
    eng::Subscription _disposable;
    eng::SubscriptionGroup _compositeDisposable;
};

}  // namespace game
