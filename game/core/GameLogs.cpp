/*
 * Listens to the game manager's state from OnCreate on and turns each change into a log line,
 * keeping the two clock readings of the previous change as its only running state. The manager
 * must exist when OnCreate runs, or nothing is subscribed.
 */
#include "game/core/GameLogs.h"

#include "engine/core/Failure.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/math/Mathf.h"
#include "game/core/GameManager.h"
#include "game/services/AnalyticsManager.h"

namespace game {

void GameLogs::OnCreate() {
    GameManager* manager = GameManager::Instance();
    if (!manager) {
        eng::Fail("GameLogs", "no GameManager in the scene", "no state changes are logged");
        return;
    }
    const GameLogsConfig& config = manager->LogsConfig();
    _statesLogEnabled = config.GameStatesLogEnabled;
    // Both clocks are read before subscribing, so the first interval counts from here and not from
    // zero.
    _prevRealTime = eng::Time::RealTime();
    _prevGameTime = eng::Time::TimeSinceStart();
    manager->GameState().Subscribe([this](const GameStates& state) { OnState(state); }).AddTo(_subscriptions);
    if (AnalyticsManager* analytics = AnalyticsManager::Instance()) {
        analytics->SetLogEnabled(config.AnalyticsLogEnabled);
    }
}

void GameLogs::OnState(GameStates state) {
    if (!_statesLogEnabled) return;
    const double now = eng::Time::RealTime();
    const double gameNow = eng::Time::TimeSinceStart();
    // The subtraction is done in double and only the small difference becomes a float, which keeps
    // precision in long sessions.
    const float real = static_cast<float>(now - _prevRealTime);
    const float game = static_cast<float>(gameNow - _prevGameTime);
    _prevRealTime = now;
    _prevGameTime = gameNow;
    eng::Log::Info("GameState changed to " + std::string(GameStateName(state)) + " - (" +
                   std::to_string(static_cast<int>(state)) + ") \nRealDeltaTime: " +
                   eng::Mathf::Format2(real) + " \nGameDealtTime: " + eng::Mathf::Format2(game));
}

}  // namespace game
