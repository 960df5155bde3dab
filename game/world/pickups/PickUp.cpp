/*
 * Runs a pickup from rent to return. A rent resets the collected flag and the physics, then the
 * object hops up and its timers start; the magnet delay ends in a pull that moves it toward the
 * player on each update. Contact with the player pays out once, guarded by _isCollected, which
 * also hides the visual. Three subscriptions hold the running state: life time, magnet delay and
 * pull.
 */
#include "game/world/pickups/PickUp.h"

#include <algorithm>

#include "engine/core/Fields.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/rx/Scheduler.h"
#include "game/actors/Player.h"
#include "game/core/GameManager.h"
#include "game/core/GameModel.h"
#include "game/services/AnalyticsManager.h"
#include "game/services/VibrationsManager.h"
#include "game/world/PlayerCheck.h"
#include "game/world/visuals/WorldFx.h"

namespace game {

void PickUp::Reflect(eng::Fields& f) {
    f("_visualRoot", _visualRoot);
    f("_currencyType", _currencyType);
    f("_pickUpFx", _pickUpFx);
    f("_pickUpSound", _pickUpSound);
    f("_amount", _amount);
    f("_lifeTime", _lifeTime);
    f("_movePointsToUi", _movePointsToUi);
    f("_enableMagnet", _enableMagnet);
    f("_pushForceOnSpawn", _pushForceOnSpawn);
    f("_magnetStartDelay", _magnetStartDelay);
    f("_moveSpeed", _moveSpeed);
    f("_moveSpeedMultByDist", _moveSpeedMultByDist);
    f("_magnetOnStart", _magnetOnStart);
    f("_hapticTypes", _hapticTypes);
}

void PickUp::OnCreate() {
    LevelObjectBase::OnCreate();
    _rigid.Reset(GameObject().GetComponent<eng::Rigidbody>());
    _collider.Reset(GameObject().GetComponent<eng::Collider>());
    if (!_gameManager) _gameManager.Reset(GameManager::Instance());
    // A pickup with _magnetOnStart needs no state listener: OnAfterRentFromPool starts its delay
    // instead.
    if (GameManager* manager = _gameManager.Get(); manager && _enableMagnet && !_magnetOnStart) {
        manager->GameStateChangedAsObservable()
            .Subscribe([this](const GameStates& state) {
                // LevelEnd follows StageEnd: the pull is started once, not put off again.
                if (state != GameStates::StageEnd && state != GameStates::LevelEnd) return;
                // The listener lives until destruction, also while the object waits in the pool,
                // so idle instances have to be skipped here.
                if (MagnetPending() || IsPulled() || IsIdleInPool()) return;
                StartMagnetTimer();
            })
            .AddTo(_compositeDisposable);
    }
    _isCollected
        .Subscribe([this](const bool& collected) {
            // Resetting the flag on the next rent shows the visual again through this same
            // handler.
            if (eng::GameObject* root = _visualRoot.Get()) root->SetActive(!collected);
        })
        .AddTo(_compositeDisposable);
}

// Disposing also resets IsPulled and MagnetPending, which read these subscriptions; otherwise the
// state listener would refuse to start the magnet in the next life.
void PickUp::StopTimers() {
    _lifeTimeDisposable.Dispose();
    _timerDisposable.Dispose();
    _disposable.Dispose();
}

void PickUp::OnBeforeRentFromPool() {
    LevelObjectBase::OnBeforeRentFromPool();
    StopTimers();
    _isCollected.SetValue(false);
    // Undoes StartPull, which leaves the body kinematic and the collider off. The body must be
    // dynamic again before OnAfterRentFromPool, as a kinematic one would not answer the hop
    // impulse.
    if (eng::Rigidbody* rigid = _rigid.Get()) {
        rigid->SetIsKinematic(false);
        rigid->ResetMotion();
    }
    if (eng::Collider* collider = _collider.Get()) collider->SetEnabled(true);
}

void PickUp::OnAfterRentFromPool() {
    LevelObjectBase::OnAfterRentFromPool();
    if (eng::Rigidbody* rigid = _rigid.Get())
        rigid->AddForce(eng::Vector3::Up() * _pushForceOnSpawn, eng::ForceMode::Impulse);
    if (_enableMagnet && _magnetOnStart) StartMagnetTimer();
    if (_lifeTime > 0) _lifeTimeDisposable = eng::Scheduler::Current().After(_lifeTime, [this] { Kill(); });
}

void PickUp::OnReturnToPool() {
    StopTimers();
    LevelObjectBase::OnReturnToPool();
}

void PickUp::OnDestroy() {
    StopTimers();
    _compositeDisposable.Clear();
    LevelObjectBase::OnDestroy();
}

void PickUp::Kill() {
    StopTimers();
    // The idle test keeps a late or repeated call from returning the object twice.
    if (!IsIdleInPool()) ReturnToPool();
}

void PickUp::StartMagnetTimer() {
    // A negative authored delay is raised to 0.
    _timerDisposable =
        eng::Scheduler::Current().After(std::max(_magnetStartDelay, 0.0f), [this] { StartPull(); });
}

void PickUp::StartPull() {
    _disposable.Dispose();
    // Hands the motion over to PullStep: kinematic so that forces no longer move the body,
    // collider off so that it does not bump into things on the way.
    if (eng::Rigidbody* rigid = _rigid.Get()) rigid->SetIsKinematic(true);
    if (eng::Collider* collider = _collider.Get()) collider->SetEnabled(false);
    _disposable = eng::Scheduler::Current().EveryUpdate([this] { PullStep(); });
}

void PickUp::PullStep() {
    GameManager* manager = _gameManager.Get();
    if (!manager) return;
    eng::Ref<Player> player = manager->CurrentPlayer().Value();
    // Without a player the pull only waits: it stays subscribed and goes on once there is one.
    if (!player) return;
    const eng::Vector3 toPlayer = player->GetWorldPos() - Transform().Position();
    const float distance = toPlayer.Magnitude();
    // Never past the player, however long the frame.
    const float step = std::clamp(
        _moveSpeedMultByDist.Evaluate(distance) * eng::Time::DeltaTime() * _moveSpeed, 0.0f, distance);
    // At distance 10 with multiplier 1, speed 5 and a 0.02 s frame the step is 0.1; at distance
    // 0.05 it is cut to 0.05 and ends on the player.
    Transform().SetPosition(Transform().Position() + toPlayer.Normalized() * step);
}

void PickUp::TriggerEnter(eng::Collider& other) {
    if (_isCollected.Value() || !PlayerCheck::IsPlayer(other)) return;
    Collect();
}

void PickUp::Collect() {
    // Set before anything is paid or published, so a further contact raised by a listener
    // meanwhile is turned away in TriggerEnter.
    _isCollected.SetValue(true);
    WorldFx::Play(_pickUpFx, GameObject().Name(), Transform().Position());
    WorldFx::PlaySound(_pickUpSound);
    if (GameManager* manager = _gameManager.Get())
        manager->CollectCurrency(_amount, Transform().Position(), _currencyType, _movePointsToUi);
    _onCollected.Publish();
    // Keys are not income: only soft currency is reported as such.
    if (_currencyType == CurrencyType::Soft) {
        AnalyticsManager* analytics = AnalyticsManager::Instance();
        GameModel* model = GameModel::Instance();
        if (analytics && model)
            analytics->TrackSoftIncome(_amount, model->GetIntParam(GameParams::SoftCount).Value(), "PickUp");
    }
    VibrationsManager::TriggerOnScene(_hapticTypes);
}

}  // namespace game
