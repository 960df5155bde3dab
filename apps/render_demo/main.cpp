// Shows the demo scene in a window. With --frames N it steps N frames of
// 1/60 s (the same pictures on every run) and can save the last one with
// --screenshot; without, it plays in real time until the window is closed.
#include <CLI/CLI.hpp>

#include <cstdio>
#include <string>

#include "apps/render_demo/DemoScene.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/RenderTypes.h"

int main(int argc, char** argv) {
    CLI::App cli("Renderer demo scene");
    int frames = -1;
    std::string screenshot;
    int width = 540;
    int height = 960;
    bool vsync = false;
    cli.add_option("--frames", frames, "Frames to run at 1/60 s each (default: until the window closes)");
    cli.add_option("--screenshot", screenshot, "Save the last rendered frame as a PNG image");
    cli.add_option("--width", width, "Window width")->check(CLI::Range(64, 8192));
    cli.add_option("--height", height, "Window height")->check(CLI::Range(64, 8192));
    cli.add_flag("--vsync", vsync, "Wait for the display's refresh");
    CLI11_PARSE(cli, argc, argv);

    eng::RegisterRenderTypes();
    eng::Engine engine(eng::Engine::Options{false, 1});
    eng::RenderSystem& render = engine.GetSystem<eng::RenderSystem>();
    if (!render.OpenWindow({"Pathstrike renderer demo", width, height, true, vsync})) return 1;
    const demo::DemoScene scene = demo::BuildDemoScene(engine);

    if (frames < 0) {
        if (!screenshot.empty()) eng::Log::Warning("--screenshot needs --frames; press F12 for one");
        engine.Run();
        return 0;
    }
    for (int i = 0; i < frames && !engine.QuitRequested(); ++i) {
        if (i == frames - 1 && !screenshot.empty()) render.RequestScreenshot(screenshot);
        engine.StepFrame(1.f / 60.f);
    }
    const eng::RenderStats& stats = render.LastFrameStats();
    std::printf("%s: %d draw calls, %d triangles\n", render.ContextDescription().c_str(), stats.drawCalls,
                stats.triangles);
    return 0;
}
