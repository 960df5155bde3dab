// The game executable's run: settings, trace, engine, assets and the first
// scene, then the frame loop until the frame limit or a quit.
#pragma once

#include <filesystem>
#include <optional>

#include "apps/pathstrike/AppOptions.h"
#include "apps/pathstrike/LevelSheet.h"
#include "apps/pathstrike/Presentation.h"
#include "engine/core/Engine.h"

namespace app {

class PathstrikeApp {
public:
    explicit PathstrikeApp(AppOptions options) : _options(std::move(options)) {}

    /// Runs the game; returns the process exit code.
    int Run();

private:
    /// --assets, else an assets folder beside the executable, else the source tree's.
    std::optional<std::filesystem::path> FindAssets() const;
    void RunFrames(eng::Engine& engine, Presentation& presentation, LevelSheet* levelSheet);

    AppOptions _options;
};

}  // namespace app
