// The frame loop. One frame, in this order:
//  1. platform events;
//  2. fixed steps while the scaled-time accumulator holds a FixedDeltaTime:
//     FixedUpdate hooks, then each system's FixedStep (physics and callbacks);
//  3. pending OnStarts, Update hooks, update-phase timers and routines, tweens;
//  4. animation;
//  5. LateUpdate hooks, late-phase routines, the camera rig;
//  6. navigation-mesh rebuilds requested this frame;
//  7. render (headless: none), end-of-frame callbacks, deferred frees, a
//     pending scene replacement.
// Run() plays in real time; StepFrame(dt) advances one frame by dt for tests,
// bots and benchmarks — with a fixed dt and seed a run repeats bit for bit,
// because in stepped mode the real clock advances by dt as well.
#pragma once

#include <functional>
#include <memory>
#include <typeindex>
#include <vector>

#include "engine/core/EngineSystem.h"
#include "engine/core/Ref.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/rx/EventStream.h"
#include "engine/rx/Scheduler.h"

namespace eng {

class Engine {
public:
    struct Options {
        bool headless = true;
        uint32_t seed = 0;  ///< Seeds eng::Random.
    };

    Engine();
    explicit Engine(const Options& options);
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    /// The engine game code runs in (the most recently created one still alive).
    static Engine* Current();

    /// Unique per engine for the life of the process (pointers may be reused).
    uint64_t Id() const { return _id; }
    const Options& GetOptions() const { return _options; }
    bool Headless() const { return _options.headless; }
    Scene& ActiveScene() { return *_scene; }
    eng::TimeState& Clock() { return _time; }
    Scheduler& GetScheduler() { return _scheduler; }

    /// The system of type T, created on first use.
    template <class T>
    T& GetSystem() {
        if (auto* existing = FindSystem<T>()) return *existing;
        auto system = std::make_unique<T>();
        T& ref = *system;
        _systems.push_back({std::type_index(typeid(T)), std::move(system)});
        return ref;
    }
    template <class T>
    T* FindSystem() const {
        for (const auto& entry : _systems) {
            if (entry.type == std::type_index(typeid(T))) return static_cast<T*>(entry.system.get());
        }
        return nullptr;
    }

    /// Advances one frame by an unscaled delta (capped at maximumDeltaTime).
    void StepFrame(float unscaledDeltaTime);
    /// Plays in real time until Quit() or until maxFrames frames have run (< 0: no limit).
    void Run(int64_t maxFrames = -1);
    void Quit() { _quitRequested = true; }
    bool QuitRequested() const { return _quitRequested; }

    /// Replaces the scene at the end of this frame: the old scene's objects are
    /// destroyed, then build(newScene) fills the new one.
    void ReplaceSceneAtEndOfFrame(std::string name, std::function<void(Scene&)> build);
    bool SceneReplacementPending() const { return static_cast<bool>(_pendingSceneBuild); }

    /// Called by GameObject when a tree is destroyed; freed at the end of the frame.
    void DeferFree(std::unique_ptr<GameObject> object);
    void DeferFree(std::unique_ptr<Component> component);

    /// Queued by components on their first enable; run at the next update phase.
    void QueueStart(Component& component);

    /// Hooks that observers (the trace, benchmarks) can attach to frame ends.
    Subscription OnFrameEnd(std::function<void()> callback);

private:
    struct SystemEntry {
        std::type_index type;
        std::unique_ptr<EngineSystem> system;
    };

    void RunFixedSteps();
    void RunUpdates();
    void RunLateUpdates();
    void EndFrame();
    void RunStarts();
    template <class Call>
    void ForEachSystem(Call call);
    /// hook on every started, enabled component whose type has the phase's hook, in hook order.
    template <class Hook>
    void ForEachStarted(HookPhase phase, Hook hook);

    Options _options;
    uint64_t _id;
    eng::TimeState _time;
    Scheduler _scheduler;
    std::unique_ptr<Scene> _scene;
    std::vector<SystemEntry> _systems;
    std::vector<std::unique_ptr<GameObject>> _deferredObjects;
    std::vector<std::unique_ptr<Component>> _deferredComponents;
    std::vector<Ref<Component>> _pendingStarts;
    std::vector<Component*> _hookSnapshot;  ///< Reused by each hook phase; phases never nest.
    std::string _pendingSceneName;
    std::function<void(Scene&)> _pendingSceneBuild;
    EventStream<Unit> _frameEnd;
    double _fixedAccumulator = 0;
    bool _quitRequested = false;
    Engine* _previous = nullptr;
    Scheduler* _previousScheduler = nullptr;
};

}  // namespace eng
