// Heap allocations per frame in the game's steady states, headless: the idle main menu and a
// level in play before the player draws (nothing spawns, no effect starts). Every operator new
// of this program is counted; ALLOCATION_BACKTRACES=N prints where the first N allocations of
// the measured frames come from (run through `c++filt`, or addr2line on the offsets).
#include <execinfo.h>
#include <unistd.h>

#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <new>
#include <string>
#include <thread>

#include "engine/anim/AnimTypes.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/assets/SceneManager.h"
#include "engine/audio/SoundSynth.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/render/Camera.h"
#include "engine/services/Services.h"
#include "engine/storage/DataDirectory.h"
#include "engine/storage/Prefs.h"
#include "game/EngineTypes.h"
#include "game/GameTypes.h"
#include "game/actors/Player.h"
#include "game/camera/CameraController.h"
#include "game/core/BeaconGameConfig.h"
#include "game/core/GameLayers.h"
#include "game/core/GameManager.h"
#include "game/core/GameStates.h"
#include "game/core/Pool.h"
#include "game/world/seats/TurretSeat.h"

namespace {

std::atomic<long long> g_allocations{0};
std::atomic<int> g_backtracesLeft{0};
thread_local bool t_inBacktrace = false;

[[maybe_unused]] void* Allocate(std::size_t size, std::size_t alignment) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (!t_inBacktrace && g_backtracesLeft.load(std::memory_order_relaxed) > 0) {
        t_inBacktrace = true;
        g_backtracesLeft.fetch_sub(1);
        void* frames[24];
        const int depth = backtrace(frames, 24);
        std::fprintf(stderr, "--- allocation of %zu bytes\n", size);
        backtrace_symbols_fd(frames, depth, STDERR_FILENO);
        t_inBacktrace = false;
    }
    void* p = alignment > alignof(std::max_align_t)
                  ? std::aligned_alloc(alignment, (size + alignment - 1) / alignment * alignment)
                  : std::malloc(size == 0 ? 1 : size);
    if (!p) throw std::bad_alloc();
    return p;
}

}  // namespace

// The address sanitizer owns operator new itself (and checks each delete against it), so the
// count exists in the release build only.
#ifndef __SANITIZE_ADDRESS__
#define PATHSTRIKE_COUNTS_ALLOCATIONS 1
void* operator new(std::size_t size) {
    return Allocate(size, 0);
}
void* operator new[](std::size_t size) {
    return Allocate(size, 0);
}
void* operator new(std::size_t size, std::align_val_t a) {
    return Allocate(size, static_cast<std::size_t>(a));
}
void* operator new[](std::size_t size, std::align_val_t a) {
    return Allocate(size, static_cast<std::size_t>(a));
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete(void* p, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept {
    std::free(p);
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    try {
        return Allocate(size, 0);
    } catch (...) {
        return nullptr;
    }
}
void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept {
    return operator new(size, tag);
}
void* operator new(std::size_t size, std::align_val_t a, const std::nothrow_t&) noexcept {
    try {
        return Allocate(size, static_cast<std::size_t>(a));
    } catch (...) {
        return nullptr;
    }
}
void* operator new[](std::size_t size, std::align_val_t a, const std::nothrow_t& tag) noexcept {
    return operator new(size, a, tag);
}
void operator delete(void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}
void operator delete[](void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}
void operator delete(void* p, std::align_val_t, const std::nothrow_t&) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::align_val_t, const std::nothrow_t&) noexcept {
    std::free(p);
}
#endif

namespace {

constexpr float kFrame = 1.f / 60.f;  // s, the headless game's step
constexpr int kMeasuredFrames = 600;

void Step(eng::Engine& engine, int frames) {
    for (int i = 0; i < frames; ++i)
        engine.StepFrame(kFrame);
}

/// Allocations per frame over the measured frames.
double Measure(eng::Engine& engine, const char* state, int backtraces) {
    const std::string_view gameState =
        game::GameStateName(game::GameManager::Instance()->GameState().Value());
    const long long before = g_allocations.load();
    g_backtracesLeft = backtraces;
    Step(engine, kMeasuredFrames);
    g_backtracesLeft = 0;
    const double perFrame = static_cast<double>(g_allocations.load() - before) / kMeasuredFrames;
    std::printf("%-30s (game state %-10.*s) %8.2f allocations/frame over %d frames\n", state,
                static_cast<int>(gameState.size()), gameState.data(), perFrame, kMeasuredFrames);
    return perFrame;
}

}  // namespace

int main() {
#ifndef PATHSTRIKE_COUNTS_ALLOCATIONS
    std::fprintf(stderr,
                 "allocations are counted in the release build only (the sanitizer owns operator new)\n");
    return 0;
#endif
    const char* traced = std::getenv("ALLOCATION_BACKTRACES");
    const int backtraces = traced ? std::atoi(traced) : 0;
    eng::Log::SetConsoleEnabled(false);
    const std::filesystem::path dataDir =
        std::filesystem::temp_directory_path() / ("pathstrike-alloc-bench-" + std::to_string(getpid()));
    std::filesystem::create_directories(dataDir);
    eng::DataDirectory::Set(dataDir);
    const std::filesystem::path assets = PATHSTRIKE_ASSETS_DIR;
    {
        auto engine = std::make_unique<eng::Engine>(eng::Engine::Options{true, 0});
        eng::Prefs::Open(dataDir / eng::Prefs::kFileName);
        game::RegisterEngineTypes();
        game::RegisterGameTypes();
        auto& database = engine->GetSystem<eng::AssetDatabase>();
        database.SetRoot(assets);
        eng::RegisterAnimationKinds(database);
        eng::RegisterSoundKind(database);
        eng::Services::StartLocal(dataDir, {}, assets / "publisher" / "remote_config.json");
        game::BeaconGameConfig::SetCurrent(
            game::BeaconGameConfig::FromRemote(eng::Services::Publisher().RemoteConfig()));
        game::GameLayers::Install(database);
        if (!eng::SceneManager::LoadScene(*engine, database, "Loader")) {
            std::fprintf(stderr, "the Loader scene did not load\n");
            return 1;
        }
        // Through the loader's wait to the main menu, then long enough for its intro to settle.
        for (int i = 0; i < 60 * 30 && !game::GameManager::Instance(); ++i)
            Step(*engine, 1);
        if (!game::GameManager::Instance()) {
            std::fprintf(stderr, "the main menu never came\n");
            return 1;
        }
        Step(*engine, 300);
        std::printf("cores: %u\n", std::thread::hardware_concurrency());
        Measure(*engine, "idle main menu", backtraces);

        game::GameManager::Instance()->StartPlay();
        Step(*engine, 300);  // the fade, the level's build, the soldier standing at the start
        Measure(*engine, "level in play, nothing drawn", backtraces);

        // A finger that goes down on the soldier and keeps drawing small loops around him for the
        // whole measurement, lifted only afterwards (so the walk never starts while counting).
        const game::Player* player = game::GameManager::Instance()->CurrentPlayer().Value().Get();
        game::CameraController* controller = game::CameraController::Instance();
        const eng::Camera* camera = controller ? controller->GetCamera() : nullptr;
        eng::InputSystem* input = eng::Input::System();
        if (!player || !camera || !input) {
            std::fprintf(stderr, "no soldier, game camera or input to draw with\n");
            return 1;
        }
        const eng::Vector3 soldier = camera->WorldToScreenPoint(player->Transform().Position());
        const eng::Vector2 start(soldier.x, soldier.y);
        constexpr int kFinger = 0;
        input->Scripted().PointerDown(kFinger, start);
        Step(*engine, 1);
        const int64_t firstMove = eng::Time::FrameCount() + 1;  // one move in each measured frame
        for (int i = 1; i <= kMeasuredFrames; ++i) {
            const float angle = static_cast<float>(i) * 0.05f;  // a loop every two seconds
            const eng::Vector2 offset(80.f * std::sin(angle), 80.f * (1.f - std::cos(angle)));
            input->Scripted().PointerMove(kFinger, start + offset, firstMove + i - 1);
        }
        Measure(*engine, "drawing a path", backtraces);
        input->Scripted().PointerCancel(kFinger);
        Step(*engine, 1);

        // Seated at a turret that fires on its own timer, after a few seconds for the pools of
        // rounds and flashes to fill.
        game::GameManager* session = game::GameManager::Instance();
        session->OnDrawComplete();  // play, at the play time scale
        eng::GameObject* seatTemplate = database.GetTemplate("templates/world/props/TurretSeat");
        game::Pool* pool = game::Pool::Instance();
        auto* seat =
            seatTemplate && pool ? pool->CreateObject<game::TurretSeat>(seatTemplate, nullptr) : nullptr;
        if (!seat) {
            std::fprintf(stderr, "no turret seat to sit at\n");
            return 1;
        }
        seat->Transform().SetPosition(player->Transform().Position());
        Step(*engine, 240);
        if (!seat->IsActive().Value()) {
            std::fprintf(stderr, "the soldier did not sit down at the turret\n");
            return 1;
        }
        Measure(*engine, "seated at a firing turret", backtraces);

        engine->ActiveScene().DestroyAll();
        eng::Services::Shutdown();
    }
    eng::Prefs::Close();
    std::filesystem::remove_all(dataDir);
    return 0;
}
