// A melee enemy's rush: it notes where the player stands, turns to that spot,
// runs straight at it hurting and pushing whatever it touches on the way,
// rests there, and waits out a cooldown before it may charge again. While it
// charges it pulls the game's time scale down around itself and raises the
// slow-motion alert when the player is right ahead.
//
// Death, a return to the pool and disabling put it back to Enter at once: no
// timers, no time-scale pull, no turn in progress, the walking speed restored.
#pragma once

#include <string>

#include <cstdint>

#include "engine/core/AssetRef.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"
#include "engine/rx/ObservableValue.h"
#include "engine/rx/Subscription.h"
#include "engine/rx/SubscriptionGroup.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tween.h"
#include "game/ai/AIStateBase.h"

namespace game {

class PoolableObject;

class AIStateCharge : public AIStateBase {
public:
    enum class SubState : int32_t { Enter = 0, Prepare = 1, Charging = 2, Rest = 3, Finished = 4 };

    const eng::ReadOnlyObservableValue<SubState>& CurrentSubState() const { return _substate; }
    bool IsOnCooldown() const { return _isOnCooldown; }
    eng::Vector3 PositionToCharge() const { return _positionToCharge; }
    /// The charge trail running now, or nullptr.
    PoolableObject* ChargeFx() const { return _chargeFx.Get(); }
    /// The player stands within the charge range and nothing else is in the way.
    bool PlayerIsReachable() const;

    bool CanEnter() override;
    bool CanExit() override;
    void EnterState() override;
    void ExitState() override;
    void OnCreate() override;
    void OnDestroy() override;
    void OnTriggerEnter(eng::Collider& other) override;
    void Reflect(eng::Fields& f) override;

protected:
    /// Back to Enter with nothing running (death, pool return, disable).
    void StopRunning() override;

private:
    void StartMoving();
    void OnTurnedToTarget();
    void ChargeStep();
    void RestoreWalkingSpeed() const;
    void ReturnChargeFx();
    eng::Transform& Body() const;

    // Authored
    int _damage = 5;                     ///< To each receiver touched while charging.
    std::string _roarClipName;           ///< Played as the charge begins; empty: silent.
    float _pushMultiplier = 5;           ///< Push force on touch.
    float _distanceCheckTreshold = 1;    ///< Arrival distance. [Units: m]
    float _maxDistanceToCharge = 5;      ///< The player at most this far. [Units: m]
    float _minDistanceToCharge = 5;      ///< And at least this far. [Units: m]
    float _chargeSpeed = 3;              ///< Agent speed while turning to the spot. [Units: m/s]
    float _cooldownTime = 5;             ///< After leaving, before it may charge again. [Units: s]
    float _restTime = 3;                 ///< Pause after arriving. [Units: s]
    float _timeToRotateToTarget = 0.1f;  ///< The first turn. [Limit: <= 0 turns at once] [Units: s]
    eng::Ease _rotateEase = eng::Ease::Unset;
    bool _enableSlowMo = true;                            ///< Probe for the player ahead while charging.
    float _distToEnableSlowMo = 4;                        ///< Length of that probe. [Units: m]
    eng::AssetRef<eng::GameObject> _chargeFxTemplate;     ///< Trail attached while charging.
    eng::AssetRef<eng::GameObject> _chargeHitFxTemplate;  ///< Effect on each hit.

    // Run time
    eng::Vector3 _positionToCharge = eng::Vector3::Zero();
    bool _isOnCooldown = false;
    bool _affectorRegistered = false;
    eng::Ref<PoolableObject> _chargeFx;
    eng::ObservableValue<SubState> _substate{SubState::Enter};
    eng::Subscription _step;
    eng::Subscription _restTimer;
    eng::Subscription _cooldownTimer;
    eng::Tween _rotation;
    eng::SubscriptionGroup _compositeDisposable;
};

}  // namespace game
