/*
 * Runs the session as a state machine. SetGameState stores and publishes a state;
 * OnGameStateChanged does its entry work and often leads to the next one through a timer, a fade
 * callback or a direct call. A round goes MainMenu, LevelStart, StageStart, Draw, Game, StageEnd,
 * StageComplete, LevelEnd, LevelResult, and ContinuePlay starts another through StartPlay. Play
 * ends in CompleteStage, reached when the level is cleared or the player dies. The time scale is
 * kept in _timeScale, and the counters live in GameModel.
 */
#include "game/core/GameManager.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Failure.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/diagnostics/Trace.h"
#include "engine/rx/Scheduler.h"
#include "game/combat/events/GameEventsManager.h"
#include "game/core/BeaconGameConfig.h"
#include "game/core/GameModel.h"
#include "game/services/AnalyticsManager.h"
#include "game/services/MonetizationManager.h"
#include "game/ui/FadeScreen.h"
#include "game/ui/UIManager.h"

namespace game {
namespace {

const GameManagerConfig& DefaultConfig() {
    static const GameManagerConfig config;
    return config;
}
const GameLogsConfig& DefaultLogsConfig() {
    static const GameLogsConfig config;
    return config;
}

void TraceLevel(std::string_view event, const LevelData& data) {
    eng::Trace::Record(event, {{"level", data.LevelNum}, {"chunk", data.LevelName}});
}

}  // namespace

// Without an assigned asset the shared default object is returned, so callers need no null check.
const GameManagerConfig& GameManager::Config() const {
    return _config ? *_config : DefaultConfig();
}
const GameLogsConfig& GameManager::LogsConfig() const {
    return _logsConfig ? *_logsConfig : DefaultLogsConfig();
}

GameModel& GameManager::Model() {
    if (GameModel* model = GameModel::Instance()) return *model;
    if (!_fallbackModel) {
        // The model comes first in every scene that has a session; a model of the session's
        // own keeps the counters working. It lives in this scene, so it leaves with it and
        // the Singleton look-up finds it from now on.
        eng::Fail("GameManager", "no GameModel in the scene", "the counters live in a model of its own");
        _fallbackModel.Reset(eng::GameObject::Create("GameModel")->AddComponent<GameModel>());
    }
    return *_fallbackModel;
}

void GameManager::Reflect(eng::Fields& f) {
    f("Config", _config);
    f("LogsConfig", _logsConfig);
}

void GameManager::OnCreate() {
    // Set before the subscriptions below exist, so this class's own handler does not run for Init.
    SetGameState(GameStates::Init);
    eng::Time::SetTargetFrameRate(60);
    // Only an assigned asset can take the preset id; the shared default object is const.
    if (_config) _config->SetSettingPresetId(GameManagerConfig::SettingPresetIdDefault());
    _analytics.Reset(AnalyticsManager::Instance());
    _monetization.Reset(MonetizationManager::Instance());

    _levelStarted
        .Subscribe([this](const LevelData& data) {
            TraceLevel("level_started", data);
            if (auto* analytics = _analytics.Get())
                analytics->TrackLevelStarted(data.LevelNum, data.LevelName);
            if (auto* monetization = _monetization.Get()) {
                // Monetization receives the number of levels completed so far, while analytics
                // receives the number of the level being started.
                monetization->OnGameLevelStarted(Model().GetIntParam(GameParams::LevelsCompletedAll).Value());
            }
        })
        .AddTo(_managerSubscriptions);
    _levelCompleted
        .Subscribe([this](const LevelData& data) {
            TraceLevel("level_completed", data);
            if (auto* analytics = _analytics.Get())
                analytics->TrackLevelCompleted(data.LevelNum, data.LevelName);
        })
        .AddTo(_managerSubscriptions);
    _levelFailed
        .Subscribe([this](const LevelData& data) {
            TraceLevel("level_failed", data);
            if (auto* analytics = _analytics.Get())
                analytics->TrackLevelFailed(data.LevelNum, data.LevelName);
        })
        .AddTo(_managerSubscriptions);
    _gameStateChanged.Subscribe([this](const GameStates& state) { OnGameStateChanged(state); })
        .AddTo(_managerSubscriptions);
    Model()
        .GetIntParam(GameParams::CurrentEnvironmentType)
        .Subscribe([this](const int& environment) { UpdateStopDepth(environment); })
        .AddTo(_managerSubscriptions);
    _levelCleared
        .Subscribe([this](const bool& cleared) {
            // Only true ends the stage; the resets to false in StartPlay, GoToMainMenu and
            // CompleteStage must not.
            if (cleared) CompleteStage(true);
        })
        .AddTo(_managerSubscriptions);

    Model().SetBoolParam(GameParams::RunAndFireEnabled, Config().RunAndFireEnabled);
    Model().SetBoolParam(GameParams::SlowMotionEnabled, Config().SlowMotionEnabled);
    Model().SetBoolParam(GameParams::ActionCameraEnabled, GameManagerConfig::IsActionCameraEnabled());
    ResetSeatCamera();
}

void GameManager::OnStart() {
    // With this setting a new session begins at stage 0, whatever stage the model still holds.
    if (Config().RollBackStagesOnFail) Model().SetIntParam(GameParams::CurrentStageNum, 0);
    Model().SetBoolParam(GameParams::BloodEnabled, GameManagerConfig::IsBloodEnabled());
    SetGameState(GameStates::MainMenu);
}

void GameManager::OnDestroy() {
    // The pending step and the subscriptions hold callbacks that capture this, so they are dropped
    // before the base class finishes the teardown.
    _delayedTransition.Dispose();
    _timeScale.Stop();
    _chunkSubscriptions.Clear();
    _managerSubscriptions.Clear();
    Singleton<GameManager>::OnDestroy();
}

void GameManager::SetGameState(GameStates gameState) {
    // Setting the current state again does nothing, so its entry work is not repeated. Below, the
    // value is stored before the event goes out, so a handler that reads the state finds the new
    // one.
    if (_gameState.Value() == gameState) return;
    eng::Trace::Record("state", {{"value", std::string(GameStateName(gameState))}});
    _gameState.SetValue(gameState);
    _gameStateChanged.Publish(gameState);
}

void GameManager::StartDelayedTransition(double seconds, std::function<void()> action) {
    // One slot holds the pending step, whether it is a timer or the time-scale routine.
    _delayedTransition = eng::Scheduler::Current().After(seconds, std::move(action));
}

void GameManager::OnGameStateChanged(GameStates state) {
    // Drops whatever the previous state had scheduled, so a late timer cannot push the session out
    // of the new state. Steps for the new state must therefore be started after this.
    CancelDelayedTransition();
    _timeScale.OnStateChanged(state == GameStates::Game);
    const auto& result = _levelFinishResult.Value();
    const bool isWin = result.has_value() && result->ResultType == LevelResultTypes::Win;

    switch (state) {
        case GameStates::MainMenu:
            CreateDropShip();
            CleanupGame();
            CreatePlayer();
            // Has to follow CleanupGame, which has just moved the player to the chunk's start
            // position.
            PlacePlayerForMainMenu();
            break;
        case GameStates::LevelStart:
            SetTimeScale(1);
            _playerSpawned.Publish(_player.Value());
            _levelStarted.Publish(
                LevelData{Model().GetIntParam(GameParams::GameProgress).Value(), CurrentChunkName()});
            // The end of this fade is what moves the session on to StageStart.
            Fade(false, 0.5f, [this] { SetGameState(GameStates::StageStart); });
            ShowStartMarkerAtChunkStart();
            break;
        case GameStates::StageStart: {
            _playerSpawned.Publish(_player.Value());
            TurnPlayerForward();
            const float duration = Config().StageStartDuration;
            // The configured duration is used twice: first as the delay of this timer, then as the
            // length of the curve. With a value of 2, the curve starts after the 2-second timer
            // and runs for another 2 seconds of unscaled time before Draw.
            StartDelayedTransition(duration, [this] {
                eng::Routine corr =
                    TimeScaleCorr(Config().StageStartDuration, Config().StageStartTimeScaleCurve);
                // Takes over the slot of the timer that just fired, so a state change can stop the
                // routine as well.
                _delayedTransition = eng::Scheduler::Current().Start(std::move(corr));
            });
            break;
        }
        case GameStates::Game:
            GivePlayerInputControl();
            OnChunkPlayerEntering();
            _playTime.SetValue(0);
            _playTimeAccumulator = 0;
            break;
        case GameStates::StageEnd:
            SetGameState(GameStates::StageComplete);
            break;
        case GameStates::StageComplete:
            IncrementCounter(GameParams::ChunksCompletedAll);
            // A duration of 0 or less moves on directly, without going through the scheduler.
            if (Config().StageCompleteDuration > 0) {
                StartDelayedTransition(Config().StageCompleteDuration,
                                       [this] { SetGameState(GameStates::LevelEnd); });
            } else {
                SetGameState(GameStates::LevelEnd);
            }
            break;
        case GameStates::LevelEnd: {
            // Taken before SwitchToNextProgress raises the counter, so the event names the level
            // just played: at progress 4 it carries 4, and the counter then becomes 5.
            const LevelData data{Model().GetIntParam(GameParams::GameProgress).Value(), CurrentChunkName()};
            if (isWin) {
                AddLevelCompleted();
                _levelCompleted.Publish(data);
                SwitchToNextProgress();
            } else {
                _levelFailed.Publish(data);
            }
            StartDelayedTransition(Config().LevelEndDuration, [this, isWin] { RunResultStep(isWin); });
            break;
        }
        // No entry work here. Draw normally ends through OnDrawComplete, and LevelResult waits for
        // ContinuePlay, StartPlay or GoToMainMenu.
        case GameStates::Draw:
        case GameStates::LevelResult:
        case GameStates::None:
        case GameStates::Init:
            break;
    }
}

// The curve is taken by value because the routine outlives the call that starts it. Time is
// counted unscaled, so a curve value near 0 cannot stall the loop. With a duration of 2, an
// elapsed time of 0.5 reads the curve at 0.25; a duration of 0 skips the loop and its division.
eng::Routine GameManager::TimeScaleCorr(float realtimeDuration, eng::Curve curve) {
    float elapsed = 0;
    while (elapsed < realtimeDuration) {
        SetTimeScale(curve.Evaluate(elapsed / realtimeDuration));
        elapsed += eng::Time::UnscaledDeltaTime();
        co_await eng::WaitFrames(1);
    }
    // Frames rarely land exactly on the end, so the final curve value is applied explicitly.
    SetTimeScale(curve.Evaluate(1));
    // Entering Draw cancels the pending step, whose slot holds this very routine, so this has to
    // stay the last statement.
    SetGameState(GameStates::Draw);
}

void GameManager::RunResultStep(bool isWin) {
    // Comes before the restart timer is armed, because entering a state cancels pending steps.
    SetGameState(GameStates::LevelResult);
    if (!isWin && Config().AutoRestartOnFail) {
        CancelDelayedTransition();
        StartDelayedTransition(Config().ResultScreenFailAutoDuration, [this] { ContinuePlay(); });
    }
}

// Callers must allow for onComplete running before Fade returns, as it does when there is no fade
// screen.
void GameManager::Fade(bool cover, float duration, std::function<void()> onComplete) {
    UIManager* ui = UIManager::Instance();
    FadeScreen* fade = ui ? ui->GetFadeScreen() : nullptr;
    if (!fade) {
        // The session moves on only when a fade completes; without a fade screen it completes at once.
        eng::Fail("GameManager", "no FadeScreen in the scene", "the fade completes at once");
        if (onComplete) onComplete();
        return;
    }
    if (cover) {
        fade->ScreenFadeIn(std::move(onComplete), duration);
    } else {
        fade->ScreenFadeOut(std::move(onComplete), duration);
    }
}

bool GameManager::InterstitialAvailable() const {
    MonetizationManager* monetization = _monetization.Get();
    return monetization &&
           monetization->IsInterstitialIsAvailable(MonetizationManager::AdsPlaces::IntLevelResult);
}

void GameManager::ShowInterstitialOr(std::function<void()> continuation) {
    if (InterstitialAvailable()) {
        // InterstitialAvailable has already checked the pointer, so it can be dereferenced here.
        _monetization->ShowInterstitial(MonetizationManager::AdsPlaces::IntLevelResult,
                                        std::move(continuation));
    } else {
        continuation();
    }
}

void GameManager::StartPlay(std::function<void()> onFadeAction) {
    const GameStates state = _gameState.Value();
    // A round starts only from the menu or the result screen; in other states the call is ignored
    // and onFadeAction is not run.
    if (state != GameStates::MainMenu && state != GameStates::LevelResult) return;
    if (_transitionPending) return;  // a second tap while the first transition runs
    _transitionPending = true;
    _levelCleared.SetValue(false);
    Fade(true, 0.2f, [this, action = std::move(onFadeAction)] {
        _transitionPending = false;
        // Runs while the screen is covered and before LevelStart, so a rebuilt level and player
        // are in place when that state publishes them.
        if (action) action();
        SetGameState(GameStates::LevelStart);
    });
}

void GameManager::ContinuePlay() {
    if (_transitionPending) return;
    // Stops the automatic restart that RunResultStep may have armed, so it cannot fire while an
    // interstitial is showing.
    CancelDelayedTransition();
    _transitionPending = true;
    ShowInterstitialOr([this] {
        // Must be cleared before StartPlay, which refuses to run while a transition is pending.
        _transitionPending = false;
        StartPlay([this] { CleanupGame(); });
    });
}

void GameManager::GoToMainMenu() {
    if (_gameState.Value() == GameStates::MainMenu || _transitionPending) return;
    _transitionPending = true;
    _levelCleared.SetValue(false);
    SetTimeScale(1);
    // Last step of both paths below. The pending flag stays set until here, which blocks a second
    // request meanwhile, and the time scale is restored because the interstitial path sets it to
    // 0.
    auto menuAction = [this] {
        _transitionPending = false;
        SetTimeScale(1);
        SetGameState(GameStates::MainMenu);
        Fade(false, 0.5f, nullptr);
    };
    Fade(true, 0.2f, [this, menuAction] {
        if (!InterstitialAvailable()) {
            menuAction();
            return;
        }
        Fade(true, 0.2f, [this, menuAction] {
            SetTimeScale(0);
            _monetization->ShowInterstitial(MonetizationManager::AdsPlaces::IntLevelResult, menuAction);
        });
    });
}

void GameManager::OnDrawComplete() {
    if (_gameState.Value() == GameStates::Draw) SetGameState(GameStates::Game);
    // Replaces the value the start curve ended on with the configured speed for play.
    SetTimeScale(Config().GameTimeScaleDefault);
}

void GameManager::CompleteStage(bool isWin) {
    // Only the first outcome counts: once the state has left Game, a later win or death is
    // ignored.
    if (_gameState.Value() != GameStates::Game) return;
    // Stored before StageEnd is entered, because OnGameStateChanged reads it to tell a win from a
    // loss.
    _levelFinishResult.SetValue(LevelFinishResult(isWin ? LevelResultTypes::Win : LevelResultTypes::Lose,
                                                  Model().GetIntParam(GameParams::CurrentWorldNum).Value(),
                                                  Model().GetIntParam(GameParams::CurrentLevelNum).Value(),
                                                  0));
    SetGameState(GameStates::StageEnd);
    if (isWin) {
        _deathPos.SetValue(std::nullopt);
        _levelCleared.SetValue(false);
    }
}

void GameManager::OnPlayerDeath(const eng::Vector3& deathPos) {
    // Stored relative to the chunk; when no relative position can be given, the earlier value
    // stays. A later win clears it in CompleteStage.
    if (auto relative = ChunkRelative(deathPos)) _deathPos.SetValue(relative);
    CompleteStage(false);
}

void GameManager::RegisterTimeScaleAffector(eng::Transform* affector) {
    const GameStates state = _gameState.Value();
    // Additions are limited to StageStart and Game, while removal below works in every state, so
    // an affector can still leave after the stage has ended.
    if (state == GameStates::StageStart || state == GameStates::Game) _timeScale.AddAffector(affector);
}

void GameManager::UnRegisterTimeScaleAffector(eng::Transform* affector) {
    _timeScale.RemoveAffector(affector);
}

int GameManager::TimeScaleAffectorCount() const {
    return _timeScale.AffectorCount();
}

void GameManager::OnTouchesChanged(bool hasTouches) {
    _timeScale.OnTouchesChanged(hasTouches, _gameState.Value() == GameStates::Game);
}

void GameManager::SlowMoEnableAlert(Actor* actor) {
    if (!Model().GetBoolParam(GameParams::SlowMotionEnabled).Value()) return;
    _slowMoAlert.Publish(actor);
    if (GameEventsManager* events = GetGameEventsManager()) events->OnSlowMoAlert(actor);
}

GameEventsManager* GameManager::GetGameEventsManager() {
    // The search result is kept for later calls; while nothing is found, each call searches again.
    if (!_gameEventsManager) {
        if (eng::Engine* engine = eng::Engine::Current())
            _gameEventsManager.Reset(engine->ActiveScene().FindObjectOfType<GameEventsManager>(true));
    }
    return _gameEventsManager.Get();
}

void GameManager::LateUpdate() {
    const GameStates state = _gameState.Value();
    if (state == GameStates::Game) {
        _playTimeAccumulator += eng::Time::DeltaTime();
        if (_playTimeAccumulator >= 1) {
            // Starts again from 0 and does not carry the remainder over: at 1.02 the play time
            // rises by 1 and the 0.02 is dropped.
            _playTimeAccumulator = 0;
            _playTime.SetValue(_playTime.Value() + 1);
        }
    }
    // In other states the scale stays as last set, so the curve played during StageStart is not
    // overwritten. While _timeScale is speeding up, it is left alone too.
    const bool affected = state == GameStates::Game || state == GameStates::LevelEnd ||
                          state == GameStates::LevelResult || state == GameStates::StageEnd;
    if (affected && !_timeScale.SpeedingUp()) SetTimeScale(CalculateTimeScaleAffectos());
}

float GameManager::CalculateTimeScaleAffectos() {
    return _timeScale.FromAffectors(GetGameFocusPosition());
}

void GameManager::SetTimeScale(float timeScale) {
    _timeScale.Set(timeScale);
}

int GameManager::Counter(GameParams counter) {
    return Model().GetIntParam(counter).Value();
}

void GameManager::AddToCounter(GameParams counter, int amount) {
    // The amount may be negative, but the counter stops at 0: 3 plus -5 gives 0.
    Model().SetIntParam(counter, std::max(0, Counter(counter) + amount));
}

void GameManager::IncrementCounter(GameParams counter) {
    Model().SetIntParam(counter, Counter(counter) + 1);
}

void GameManager::SpendFromCounter(GameParams from, int amount) {
    const int held = Counter(from);
    // Spends the whole amount or nothing: with 3 held, a request for 5 leaves 3, and the caller is
    // not told.
    if (held >= amount) Model().SetIntParam(from, held - amount);
}

void GameManager::MoveBetweenCounters(GameParams from, GameParams to, int amount) {
    const int held = Counter(from);
    if (held < amount) return;
    // The amount is checked first, so nothing moves unless all of it can: with 120 held, moving 50
    // leaves 70. The target is raised before the source is lowered, so an observer in between sees
    // the amount in both counters.
    AddToCounter(to, amount);
    Model().SetIntParam(from, held - amount);
}

void GameManager::AddSoft(int softCount) {
    AddToCounter(GameParams::SoftCount, softCount);
}

void GameManager::AddSessionSoft(int softCount) {
    AddToCounter(GameParams::SoftSessionCount, softCount);
}

void GameManager::CollectSessionSoft(int collectCount) {
    MoveBetweenCounters(GameParams::SoftSessionCount, GameParams::SoftCount, collectCount);
}

void GameManager::CollectAllSessionSoft() {
    const int session = Counter(GameParams::SoftSessionCount);
    if (session > 0) MoveBetweenCounters(GameParams::SoftSessionCount, GameParams::SoftCount, session);
}

void GameManager::AddKeys(int keysCount) {
    AddToCounter(GameParams::KeysCount, keysCount);
}

void GameManager::SpendKeys(int keysCount) {
    SpendFromCounter(GameParams::KeysCount, keysCount);
}

void GameManager::AddLevelCompleted() {
    IncrementCounter(GameParams::LevelsCompletedAll);
}

void GameManager::SwitchToNextProgress() {
    IncrementCounter(GameParams::GameProgress);
}

void GameManager::UpdateStopDepth(int environment) {
    for (const RagdollDepthSettings& s : Config().RagdollDepthSettingsList) {
        // There is no early exit, so the last matching entry wins; without a match the previous
        // depth stays.
        if (s.Environment == environment) _stopDepth.SetValue(s.StopDepth);
    }
}

// Rebuilds the level for the current progress, and the order matters. The old player goes back to
// its pool before the chunk is replaced, and the player is created and moved only after the new
// chunk exists, since the start position belongs to it.
void GameManager::CleanupGame() {
    SetTimeScale(1);
    _prevChunkPos = eng::Vector3::Zero();
    ReturnPlayerToPool();
    CleanupCurrentChunk();
    BuildChunkForCurrentProgress();
    CreatePlayer();
    MovePlayerToChunkStartPos();
}

}  // namespace game
