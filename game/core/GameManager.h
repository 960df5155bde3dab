// The one controller of a game run: the run state machine, the pending timed
// transitions, the game time scale (its rules live in TimeScaleRules), the
// current player and chunk, and the small currency and counter operations
// that other parts call. Other parts
// change the state only through the operations below; they observe GameState
// or the state-change stream. The manager subscribes to its own stream first,
// so its entry actions run before anyone else hears of a change.
#pragma once

#include <functional>
#include <optional>
#include <vector>

#include "engine/core/AssetRef.h"
#include "engine/core/Fields.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"
#include "engine/rx/EventStream.h"
#include "engine/rx/ObservableValue.h"
#include "engine/rx/SubscriptionGroup.h"
#include "game/core/GameManagerConfig.h"
#include "game/core/GameParams.h"
#include "game/core/GameStates.h"
#include "game/core/Singleton.h"
#include "game/core/TimeScaleRules.h"
#include "game/ui/LevelFinishResult.h"

namespace game {

class Actor;
class AnalyticsManager;
class Chunk;
class CombatManager;
class DropShip;
class GameEventsManager;
class GameLocalNavMeshBuilder;
class GameModel;
class InputManager;
class MonetizationManager;
class MovingPointsController;
class Player;
class SeatBase;
class TargetsManager;
class WeaponsShopManager;

class GameManager : public Singleton<GameManager> {
public:
    /// After the persistent model, before everything else.
    int ExecutionOrder() const override { return -900; }
    void OnCreate() override;
    void OnStart() override;
    void LateUpdate() override;
    void OnDestroy() override;
    void Reflect(eng::Fields& f) override;

    // Queries
    const GameManagerConfig& Config() const;
    const GameLogsConfig& LogsConfig() const;
    const eng::ReadOnlyObservableValue<GameStates>& GameState() const { return _gameState; }
    const eng::EventStream<GameStates>& GameStateChangedAsObservable() const { return _gameStateChanged; }
    const eng::ReadOnlyObservableValue<eng::Ref<Player>>& CurrentPlayer() const { return _player; }
    const eng::ReadOnlyObservableValue<eng::Ref<Chunk>>& CurrentChunk() const { return _chunk; }
    /// The seat the player occupies, empty while he is on his feet.
    const eng::ReadOnlyObservableValue<eng::Ref<SeatBase>>& CurrentSeat() const { return _seat; }
    const eng::ReadOnlyObservableValue<float>& StopDepth() const { return _stopDepth; }
    /// The craft the soldier waits in on the main menu (made on the first main menu), or empty.
    const eng::ReadOnlyObservableValue<eng::Ref<DropShip>>& CurrentDropShip() const { return _dropShip; }
    const eng::ReadOnlyObservableValue<std::optional<LevelFinishResult>>& LevelFinishResultValue() const {
        return _levelFinishResult;
    }
    const eng::ReadOnlyObservableValue<std::optional<eng::Vector3>>& DeathPos() const { return _deathPos; }
    const eng::ReadOnlyObservableValue<int>& PlayTime() const { return _playTime; }
    const eng::ReadOnlyObservableValue<bool>& LevelCleared() const { return _levelCleared; }
    const eng::ReadOnlyObservableValue<float>& GameSpeedFactor() const { return _timeScale.SpeedFactor(); }
    const eng::ReadOnlyObservableValue<float>& GameTimeScale() const { return _timeScale.Scale(); }
    const eng::EventStream<LevelData>& OnLevelStartedAsObservable() const { return _levelStarted; }
    const eng::EventStream<LevelData>& OnLevelFailedAsObservable() const { return _levelFailed; }
    const eng::EventStream<LevelData>& OnLevelCompletedAsObservable() const { return _levelCompleted; }
    const eng::EventStream<eng::Ref<Player>>& OnPlayerSpawnedAsObservable() const { return _playerSpawned; }
    const eng::EventStream<eng::Ref<Player>>& OnPlayerRemovedAsObservable() const { return _playerRemoved; }
    /// Every slow-motion alert let through by the player's slow-motion setting, with the actor that
    /// raised it (nullptr for a door); the game-events manager plays the slow motion.
    const eng::EventStream<Actor*>& OnSlowMoAlertAsObservable() const { return _slowMoAlert; }
    /// True while a StartPlay, ContinuePlay or GoToMainMenu transition waits for its fade or ad.
    bool TransitionPending() const { return _transitionPending; }

    // Operations
    void SetGameState(GameStates gameState);
    void StartPlay(std::function<void()> onFadeAction = nullptr);
    void ContinuePlay();
    void GoToMainMenu();
    void OnDrawComplete();
    void CompleteStage(bool isWin);
    void OnPlayerDeath(const eng::Vector3& deathPos);
    void RegisterTimeScaleAffector(eng::Transform* affector);
    void UnRegisterTimeScaleAffector(eng::Transform* affector);
    /// Affectors registered now (those destroyed meanwhile not counted).
    int TimeScaleAffectorCount() const;
    /// Touch presence from the input manager: holding a finger during play speeds the game up.
    void OnTouchesChanged(bool hasTouches);
    /// Danger close to the player (actor: its source, nullptr for none, e.g. a door): when the
    /// SlowMotionEnabled parameter is on, publishes the alert and starts or extends slow motion.
    void SlowMoEnableAlert(Actor* actor);
    /// The scene's game events manager (cached; searched again when gone), or nullptr.
    GameEventsManager* GetGameEventsManager();

    void AddSoft(int softCount);
    void AddSessionSoft(int softCount);
    void CollectSessionSoft(int collectCount);
    void CollectAllSessionSoft();
    void AddKeys(int keysCount);
    void SpendKeys(int keysCount);
    void AddLevelCompleted();
    /// Books a pickup (keys at once; soft through the session pool straight into the wallet) and,
    /// when movePointsToUi, flies its icons from worldPos (seen by the game camera) to the counter.
    void CollectCurrency(int amount, const eng::Vector3& worldPos, CurrencyType currencyType,
                         bool movePointsToUi);
    /// The scene's weapons shop (cached; searched again when gone), or nullptr.
    WeaponsShopManager* GetWeaponsShop();
    /// The scene's flying-currency effect (cached; searched again when gone), or nullptr.
    MovingPointsController* GetMovingPointsController();
    void SwitchToNextProgress();

    void CleanupGame();
    void CleanupCurrentChunk();
    void SetTimeScale(float timeScale);
    float CalculateTimeScaleAffectos();
    eng::Vector3 GetGameFocusPosition();

    /// The chunk name the level events carry ("" without a chunk).
    std::string CurrentChunkName() const;

    // The chunk side of the session (GameManagerChunks.cpp).
    /// SetCurrentChunk(SpawnChunkForCurProgress(previous chunk position)).
    void BuildChunkForCurrentProgress();
    /// Builds the chunk of a progress value at worldPos under the manager (not yet current).
    Chunk* SpawnChunk(int progress, const eng::Vector3& worldPos);
    Chunk* SpawnChunkForCurProgress(const eng::Vector3& spawnPos);
    /// Makes chunk current: its goals drive LevelCleared, the focus moves to it.
    void SetCurrentChunk(Chunk* chunk);
    /// The scene's navigation builder that follows the current chunk (cached), or nullptr.
    GameLocalNavMeshBuilder* GetNavMeshBuilder();
    /// The start-point marker (created on the first level start), or nullptr.
    eng::GameObject* StartPointMarker() const { return _startPointMarker.Get(); }
    /// A world position relative to the current chunk's origin (unchanged without a chunk).
    std::optional<eng::Vector3> ChunkRelative(const eng::Vector3& worldPos) const;
    void OnChunkPlayerEntering();
    void ShowStartMarkerAtChunkStart();

    // The seat side of the session (GameManagerSeats.cpp).
    /// Takes seat as the player's one seat: he sits (moving state Seat) and the camera type turns 1.
    /// False, changing nothing, while another seat is held or without a seat; the seat mounts only
    /// when this answers true.
    bool EnterSeat(SeatBase* seat);
    /// Unmounts the held seat, stands the player up (Idle) and turns the camera type 0; nothing
    /// while no seat is held.
    void LeaveSeat();

    // The player side of the session (GameManagerPlayer.cpp).
    void CreatePlayer();
    void ReturnPlayerToPool();
    void MovePlayerToChunkStartPos();
    void PlacePlayerForMainMenu();
    /// Rents the drop ship from DropshipTemplate once (none authored: the soldier waits at the start).
    void CreateDropShip();
    void TurnPlayerForward();
    void GivePlayerInputControl();
    /// The scene's input manager (cached; searched again when gone), or nullptr.
    InputManager* GetInputManager();

    /// The scene's combat manager (cached; searched again when gone), or nullptr.
    CombatManager* GetCombatManager();
    /// The scene's targets manager (cached; searched again when gone), or nullptr.
    TargetsManager* GetTargetsManager();

private:
    void OnGameStateChanged(GameStates state);
    void StartDelayedTransition(double seconds, std::function<void()> action);
    void CancelDelayedTransition() { _delayedTransition.Dispose(); }
    void RunResultStep(bool isWin);
    /// Covers (cover) or uncovers the view with the fade screen, then calls onComplete.
    void Fade(bool cover, float duration, std::function<void()> onComplete);
    void ShowInterstitialOr(std::function<void()> continuation);
    bool InterstitialAvailable() const;
    eng::Routine TimeScaleCorr(float realtimeDuration, eng::Curve curve);
    void UpdateStopDepth(int environment);
    /// The stored camera type back to "never seated".
    void ResetSeatCamera();
    /// The counter's value in the model.
    int Counter(GameParams counter);
    /// Adds amount (negative: takes away), never below 0.
    void AddToCounter(GameParams counter, int amount);
    /// Adds 1, with no floor.
    void IncrementCounter(GameParams counter);
    /// Takes amount from `from` when it holds that much; otherwise nothing changes.
    void SpendFromCounter(GameParams from, int amount);
    /// Moves amount from `from` to `to` (floored at 0) when `from` holds that much; `to` changes first.
    void MoveBetweenCounters(GameParams from, GameParams to, int amount);
    /// The scene's persistent model; without one, a model of the manager's own in the same
    /// scene, so the counters have somewhere to live and nothing outlives the scene.
    GameModel& Model();

    eng::AssetRef<GameManagerConfig> _config;
    eng::AssetRef<GameLogsConfig> _logsConfig;

    eng::SubscriptionGroup _managerSubscriptions;
    eng::SubscriptionGroup _chunkSubscriptions;
    eng::ObservableValue<GameStates> _gameState{GameStates::None};
    eng::EventStream<GameStates> _gameStateChanged;
    eng::ObservableValue<eng::Ref<Player>> _player;
    eng::ObservableValue<eng::Ref<Chunk>> _chunk;
    eng::ObservableValue<eng::Ref<SeatBase>> _seat;
    eng::ObservableValue<float> _stopDepth{0};
    eng::ObservableValue<eng::Ref<DropShip>> _dropShip;
    eng::ObservableValue<std::optional<LevelFinishResult>> _levelFinishResult;
    eng::EventStream<LevelData> _levelStarted;
    eng::EventStream<LevelData> _levelFailed;
    eng::EventStream<LevelData> _levelCompleted;
    eng::ObservableValue<std::optional<eng::Vector3>> _deathPos;
    eng::EventStream<eng::Ref<Player>> _playerSpawned;
    eng::EventStream<eng::Ref<Player>> _playerRemoved;
    eng::EventStream<Actor*> _slowMoAlert;
    eng::ObservableValue<int> _playTime{0};
    float _playTimeAccumulator = 0;
    eng::Subscription _delayedTransition;
    eng::ObservableValue<bool> _levelCleared{false};
    TimeScaleRules _timeScale{[this]() -> const GameManagerConfig& { return Config(); }};
    eng::Vector3 _prevChunkPos = eng::Vector3::Zero();
    eng::Vector3 _gameFocusPosition = eng::Vector3::Zero();
    eng::Ref<eng::GameObject> _startPointMarker;
    eng::Ref<GameLocalNavMeshBuilder> _navMeshBuilder;
    bool _transitionPending = false;
    GameStates _lastTracedState = GameStates::None;

    eng::Ref<AnalyticsManager> _analytics;
    eng::Ref<MonetizationManager> _monetization;
    eng::Ref<InputManager> _inputManager;
    eng::Ref<GameEventsManager> _gameEventsManager;
    eng::Ref<CombatManager> _combatManager;
    eng::Ref<TargetsManager> _targetsManager;
    eng::Ref<WeaponsShopManager> _weaponsShop;
    eng::Ref<MovingPointsController> _movingPoints;
    eng::Ref<GameModel> _fallbackModel;
    eng::SubscriptionGroup _playerSubscriptions;  ///< The current player's death.
};

}  // namespace game
