#include "game/world/ChunkFileWatch.h"

#include <iostream>
#include <system_error>
#include <vector>

#include "engine/core/Failure.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "game/core/GameManager.h"
#include "game/world/ChunkDataReader.h"
#include "game/world/DocumentProblem.h"
#include "game/world/LevelChecker.h"

namespace game {
namespace {

constexpr const char* kWatchOwner = "ChunkFileWatch";

}  // namespace

void ChunkFileWatch::Configure(const Settings& settings) {
    _settings = settings;
    if (!(_settings.pollInterval > 0)) _settings.pollInterval = 0.25;
    _seen.reset();
    _nextPollAt = 0;
}

void ChunkFileWatch::Print(const std::string& line) const {
    if (_print) {
        _print(line);
    } else {
        std::cout << line << std::endl;
    }
}

void ChunkFileWatch::AfterUpdate() {
    if (_settings.file.empty()) return;
    const double now = eng::Time::UnscaledTime();
    if (now < _nextPollAt) return;
    _nextPollAt = now + _settings.pollInterval;

    std::error_code error;
    const auto modified = std::filesystem::last_write_time(_settings.file, error);
    if (error) return;  // between an editor's delete and its write; the next poll sees the file
    if (!_seen) {
        _seen = modified;  // the level in play was built from this version
        return;
    }
    if (modified == *_seen) return;
    if (OnSaved()) _seen = modified;
}

bool ChunkFileWatch::OnSaved() {
    GameManager* manager = GameManager::Instance();
    // Before the game scene, or while a fade or an advertisement runs: the session is not ready
    // for a new level yet.
    if (!manager || manager->TransitionPending()) return false;
    const std::string& file = _settings.file;
    const std::optional<std::string> text = ChunkDataReader::ReadText(file);
    if (!text) return false;

    std::vector<DocumentProblem> problems;
    if (!ChunkDataReader::Parse(*text, problems)) {
        for (const DocumentProblem& problem : problems)
            Print(problem.Describe(file));
        eng::Warn(kWatchOwner, file + " does not read", "the level in play is kept");
        ++_refused;
        return true;
    }
    for (const LevelChecker::Problem& problem : LevelChecker::CheckFiles({file}, manager->Config()))
        Print(problem.Describe());
    eng::Log::Info(std::string(kWatchOwner) + ": " + file + " saved; rebuilding the level");
    // The session reads the document again when it builds the chunk.
    manager->CleanupGame();
    manager->SetGameState(GameStates::LevelStart);
    ++_reloads;
    return true;
}

}  // namespace game
