#include "engine/core/Engine.h"

#include <algorithm>
#include <chrono>
#include <thread>

#include "engine/core/Log.h"
#include "engine/math/Random.h"

namespace eng {
namespace {

Engine* g_current = nullptr;
uint64_t g_nextEngineId = 1;
// Enough for a 0.1 s frame at time scale 2 over a 5 ms step; beyond it the
// remainder is dropped rather than letting physics fall further behind.
constexpr int kMaxFixedStepsPerFrame = 64;

}  // namespace

Engine::Engine() : Engine(Options{}) {}

Engine::Engine(const Options& options)
    : _options(options), _id(g_nextEngineId++), _scene(std::make_unique<Scene>()) {
    _previous = g_current;
    g_current = this;
    _previousScheduler = Scheduler::CurrentOrNull();
    Scheduler::SetCurrent(&_scheduler);
    Random::InitState(options.seed);
}

Engine::~Engine() {
    // Components unregister from systems in their hooks, so the scene goes first;
    // systems hear that it is going, so teardown sends no game callbacks.
    ForEachSystem([](EngineSystem& s) { s.SceneUnloading(); });
    _scene->DestroyAll();
    _deferredObjects.clear();
    _deferredComponents.clear();
    _scene.reset();
    _systems.clear();
    g_current = _previous;
    Scheduler::SetCurrent(_previousScheduler);
}

Engine* Engine::Current() {
    return g_current;
}

void Engine::QueueStart(Component& component) {
    _pendingStarts.emplace_back(&component);
}

void Engine::DeferFree(std::unique_ptr<GameObject> object) {
    _deferredObjects.push_back(std::move(object));
}

void Engine::DeferFree(std::unique_ptr<Component> component) {
    _deferredComponents.push_back(std::move(component));
}

Subscription Engine::OnFrameEnd(std::function<void()> callback) {
    return _frameEnd.Subscribe([cb = std::move(callback)](const Unit&) { cb(); });
}

void Engine::ReplaceSceneAtEndOfFrame(std::string name, std::function<void(Scene&)> build) {
    _pendingSceneName = std::move(name);
    _pendingSceneBuild = std::move(build);
}

template <class Call>
void Engine::ForEachSystem(Call call) {
    // By index: a system created during a phase (GetSystem from a hook) may grow the list.
    for (size_t i = 0; i < _systems.size(); ++i)
        call(*_systems[i].system);
}

template <class Hook>
void Engine::ForEachStarted(HookPhase phase, Hook hook) {
    // A snapshot: hooks may add, remove or reorder objects. Pointers stay valid
    // until the end of the frame; liveness is checked right before each call.
    // The snapshot buffer is kept between phases so a frame allocates nothing here.
    const std::vector<Component*>& order = _scene->HookOrder(phase);
    _hookSnapshot.assign(order.begin(), order.end());
    bool foundEmpty = false;
    for (Component* c : _hookSnapshot) {
        if (c->IsDestroyed() || !c->_enabledState || !c->_started) continue;
        hook(*c);
        foundEmpty = foundEmpty || c->HasEmptyHook(phase);
    }
    if (foundEmpty) _scene->ForgetEmptyHooks(phase);
}

void Engine::RunStarts() {
    // Starts may enable further components; those start in this same pass.
    for (size_t i = 0; i < _pendingStarts.size(); ++i) {
        Component* c = _pendingStarts[i].Get();
        if (!c) continue;
        c->_startQueued = false;
        if (c->_started || !c->_enabledState) continue;
        c->_started = true;
        c->OnStart();
    }
    _pendingStarts.clear();
}

void Engine::RunFixedSteps() {
    _fixedAccumulator += _time.deltaTime;
    int steps = 0;
    // A small tolerance so that accumulated float error does not skip a step.
    while (_fixedAccumulator + 1e-7 >= _time.fixedDeltaTime) {
        if (++steps > kMaxFixedStepsPerFrame) {
            _fixedAccumulator = 0;
            break;
        }
        _fixedAccumulator -= _time.fixedDeltaTime;
        _time.fixedTime += _time.fixedDeltaTime;
        _time.inFixedStep = true;
        ForEachStarted(HookPhase::FixedUpdate, [](Component& c) { c.FixedUpdate(); });
        ForEachSystem([&](EngineSystem& s) { s.FixedStep(_time.fixedDeltaTime); });
        _time.inFixedStep = false;
    }
}

void Engine::RunUpdates() {
    RunStarts();
    ForEachStarted(HookPhase::Update, [](Component& c) { c.Update(); });
    _scheduler.RunUpdatePhase();
    ForEachSystem([&](EngineSystem& s) { s.AfterUpdate(); });
}

void Engine::RunLateUpdates() {
    ForEachStarted(HookPhase::LateUpdate, [](Component& c) { c.LateUpdate(); });
    _scheduler.RunLatePhase();
    ForEachSystem([&](EngineSystem& s) { s.AfterLateUpdate(); });
}

void Engine::EndFrame() {
    ForEachSystem([&](EngineSystem& s) { s.Rebuild(); });
    if (!_options.headless) {
        ForEachSystem([&](EngineSystem& s) { s.Render(); });
    }
    _scheduler.RunEndOfFrame();
    _frameEnd.Publish(Unit{});
    _deferredObjects.clear();
    _deferredComponents.clear();

    if (_pendingSceneBuild) {
        auto build = std::move(_pendingSceneBuild);
        _pendingSceneBuild = nullptr;
        ForEachSystem([&](EngineSystem& s) { s.SceneUnloading(); });
        _scene->DestroyAll();
        _deferredObjects.clear();
        _deferredComponents.clear();
        _pendingStarts.clear();
        _scene = std::make_unique<Scene>(std::move(_pendingSceneName));
        // The new scene's first frame is the next one; its clock starts where this frame ended.
        _time.sceneLoadTime = _time.scaledTime;
        build(*_scene);
    }
}

void Engine::StepFrame(float unscaledDeltaTime) {
    const float raw = std::max(unscaledDeltaTime, 0.f);
    const float dt = std::min(raw, _time.maximumDeltaTime);
    _time.frameCount++;
    _time.unscaledDeltaTime = dt;
    _time.deltaTime = dt * _time.timeScale;
    _time.unscaledTime += dt;
    _time.scaledTime += _time.deltaTime;
    _time.realTime += raw;
    _scheduler.BeginFrame({_time.frameCount, _time.scaledTime, _time.unscaledTime, _time.realTime});

    ForEachSystem([&](EngineSystem& s) { s.PlatformEvents(); });
    RunFixedSteps();
    RunUpdates();
    ForEachSystem([&](EngineSystem& s) { s.Animate(); });
    RunLateUpdates();
    EndFrame();
}

void Engine::Run(int64_t maxFrames) {
    using Clock = std::chrono::steady_clock;
    auto last = Clock::now();
    int64_t frames = 0;
    while (!_quitRequested && (maxFrames < 0 || frames < maxFrames)) {
        const auto frameStart = Clock::now();
        const float dt = std::chrono::duration<float>(frameStart - last).count();
        last = frameStart;
        StepFrame(frames == 0 ? 0.f : dt);
        ++frames;
        if (_time.targetFrameRate > 0) {
            const auto budget = std::chrono::duration<double>(1.0 / _time.targetFrameRate);
            const auto next = frameStart + std::chrono::duration_cast<Clock::duration>(budget);
            if (Clock::now() < next) std::this_thread::sleep_until(next);
        }
    }
}

}  // namespace eng
