// The one place where the executable starts what the player sees and hears:
// window, renderer, user interface and sound, and the --screenshot of a run.
#pragma once

#include <cstdint>

#include "apps/pathstrike/AppOptions.h"
#include "engine/core/Engine.h"
#include "engine/rx/Subscription.h"

namespace app {

class Presentation {
public:
    /// Opens the window and draws the UI over the scene unless the engine is
    /// headless. A window that cannot open is logged; the game then runs without one.
    Presentation(eng::Engine& engine, const AppOptions& options);

    /// Called before each frame: asks for the screenshot on the run's last frame.
    void BeforeFrame(int64_t frame);
    bool HasWindow() const { return _window; }

private:
    eng::Engine& _engine;
    const AppOptions& _options;
    eng::Subscription _uiOverlay;
    bool _window = false;
};

}  // namespace app
