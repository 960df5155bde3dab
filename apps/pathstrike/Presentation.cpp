#include "apps/pathstrike/Presentation.h"

#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/UiOverlay.h"
#include "engine/ui/UiSystem.h"

namespace app {

Presentation::Presentation(eng::Engine& engine, const AppOptions& options)
    : _engine(engine), _options(options) {
    if (engine.Headless()) {
        if (!options.screenshot.empty()) {
            eng::Log::Warning(
                "--screenshot needs a window: run without --headless (Xvfb serves as a display)");
        }
        return;
    }
    // The UI reads touches first, then the renderer draws; systems run in the order they are made.
    eng::UiSystem& ui = engine.GetSystem<eng::UiSystem>();
    eng::RenderSystem& render = engine.GetSystem<eng::RenderSystem>();
    // No title: the window takes the name the app handed to the engine at start-up.
    eng::WindowSettings window;
    window.width = options.windowWidth;
    window.height = options.windowHeight;
    _window = render.OpenWindow(window);
    if (!_window) {
        eng::Log::Error("No window could be opened; the game runs without one");
        return;
    }
    _uiOverlay = eng::ConnectUiOverlay(render, ui);
    engine.GetSystem<eng::AudioSystem>();
}

void Presentation::BeforeFrame(int64_t frame) {
    if (!_window || _options.screenshot.empty() || _options.frames < 0) return;
    if (frame == _options.frames - 1)
        _engine.GetSystem<eng::RenderSystem>().RequestScreenshot(_options.screenshot);
}

}  // namespace app
