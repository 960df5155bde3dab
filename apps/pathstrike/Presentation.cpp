#include "apps/pathstrike/Presentation.h"

#include "engine/core/Log.h"

namespace app {

bool StartPresentation(eng::Engine& engine, const AppOptions& options) {
    if (engine.Headless() && options.screenshot.empty()) return true;
    // The renderer module is not part of this build yet: say what the run lacks.
    if (!engine.Headless()) eng::Log::Warning("No renderer in this build: running without a window");
    if (!options.screenshot.empty()) {
        eng::Log::Warning("No renderer in this build: no screenshot is saved to " + options.screenshot);
    }
    return false;
}

}  // namespace app
