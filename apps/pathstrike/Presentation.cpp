#include "apps/pathstrike/Presentation.h"

#include "engine/core/Log.h"

namespace app {

bool StartPresentation(eng::Engine& engine, const AppOptions& options) {
    if (engine.Headless() && options.screenshot.empty()) return true;
    // The window and renderer are not started from here yet: say what the run lacks.
    if (!engine.Headless()) eng::Log::Warning("The window is not started in this build: running without one");
    if (!options.screenshot.empty()) {
        eng::Log::Warning("The renderer is not started in this build: no screenshot is saved to " +
                          options.screenshot);
    }
    return false;
}

}  // namespace app
