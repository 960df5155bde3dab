// Frame rate and draw calls of the demo scene at 540 x 960. The window benchmark needs a display
// (run it under xvfb-run with LIBGL_ALWAYS_SOFTWARE=1 for the software-GL figure) and skips
// without one; the queue benchmark measures the CPU side headless.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>

#include "apps/render_demo/DemoScene.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"

namespace {

constexpr float kDt = 1.f / 60.f;

void BM_DemoSceneFrame(benchmark::State& state) {
    if (!std::getenv("DISPLAY")) {
        state.SkipWithError("no display: run under xvfb-run for the window figures");
        return;
    }
    eng::Log::SetConsoleEnabled(false);
    eng::Engine engine(eng::Engine::Options{false, 1});
    eng::RenderSystem& render = engine.GetSystem<eng::RenderSystem>();
    if (!render.OpenWindow({"render bench", 540, 960, false, false})) {
        state.SkipWithError("no GL window could be opened");
        return;
    }
    const demo::DemoScene scene = demo::BuildDemoScene(engine);
    for (int i = 0; i < 30; ++i)
        engine.StepFrame(kDt);  // shaders compiled, buffers uploaded
    for (auto _ : state)
        engine.StepFrame(kDt);
    const eng::RenderStats& stats = render.LastFrameStats();
    state.counters["fps"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["drawCalls"] = stats.drawCalls;
    state.counters["triangles"] = stats.triangles;
    state.SetLabel(render.ContextDescription());
}
BENCHMARK(BM_DemoSceneFrame)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);

void BM_DemoSceneQueueHeadless(benchmark::State& state) {
    eng::Log::SetConsoleEnabled(false);
    eng::Engine engine;
    const demo::DemoScene scene = demo::BuildDemoScene(engine);
    for (int i = 0; i < 30; ++i)
        engine.StepFrame(kDt);  // particles and trail filled in
    eng::RenderSystem& render = engine.GetSystem<eng::RenderSystem>();
    eng::RenderQueue queue;
    for (auto _ : state) {
        render.BuildQueue(*scene.camera, queue);
        benchmark::DoNotOptimize(queue.Items().data());
    }
    state.counters["items"] = static_cast<double>(queue.Items().size());
    state.counters["dynamicVertices"] = static_cast<double>(queue.Vertices().size());
}
BENCHMARK(BM_DemoSceneQueueHeadless)->Unit(benchmark::kMicrosecond);

}  // namespace
