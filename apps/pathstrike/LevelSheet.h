// --level-sheet DIR: one picture per shipped level (the tutorial levels, then
// the levels of the current level set, in the order a player meets them), each
// taken in the drawing overview, where the player sees the whole field before
// drawing. Files are DIR/NN_Name.png (NN the progress, Name the level's file
// stem). The run then quits; its exit code says whether every picture was written.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Ref.h"

namespace game {
class GameManager;
}

namespace app {

class LevelSheet {
public:
    /// Frames the overview is left to settle after Draw begins (the fade-in and the camera cut).
    static constexpr int kSettleFrames = 75;
    /// Frames a level may take to reach Draw before it is reported and skipped.
    static constexpr int kLevelTimeoutFrames = 1800;

    LevelSheet(eng::Engine& engine, std::filesystem::path folder);

    /// Called before each frame: starts levels, waits for their overview, asks for the pictures,
    /// and quits the engine after the last one.
    void BeforeFrame();
    /// 0 when a picture of every level was written; 1 otherwise (each miss is logged).
    int ExitCode() const;

private:
    enum class Phase { FindSession, Start, WaitDraw, Settle, Shoot, Done };

    game::GameManager* Manager();
    void StartLevel();
    void NextLevel();
    std::string FileFor(int progress) const;

    eng::Engine& _engine;
    std::filesystem::path _folder;
    std::vector<std::string> _names;  ///< Level file stems by progress.
    eng::Ref<game::GameManager> _manager;
    Phase _phase = Phase::FindSession;
    int _progress = 0;
    int _frames = 0;  ///< Frames spent in the current phase.
    std::vector<std::string> _written;
    bool _failed = false;
};

}  // namespace app
