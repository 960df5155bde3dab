// Heap allocations per frame in the game's steady states, headless: the idle main menu, a level
// before the player draws, the player drawing, and the soldier walking a level where nothing
// spawns and no effect starts (bench/game/frame/levels/Walk.json). Every operator new
// of this program is counted; ALLOCATION_BACKTRACES=N prints where the first N allocations of
// the measured frames come from (run through `c++filt`, or addr2line on the offsets).
#include <execinfo.h>
#include <unistd.h>

#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <new>
#include <string>
#include <thread>

#include "bench/support/BenchRow.h"
#include "bench/support/GameRun.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/render/Camera.h"
#include "game/actors/Player.h"
#include "game/camera/CameraController.h"
#include "game/core/GameManager.h"
#include "game/core/GameStates.h"
#include "game/core/Pool.h"
#include "game/input/AutoplayBot.h"
#include "game/world/seats/TurretSeat.h"

namespace {

std::atomic<long long> g_allocations{0};
std::atomic<int> g_backtracesLeft{0};
thread_local bool t_inBacktrace = false;
// Only the frame loop's thread is counted: the sound workers render clips in the background and
// allocate their buffers whenever a render finishes, which is no frame's cost.
thread_local bool t_frameThread = false;

[[maybe_unused]] void* Allocate(std::size_t size, std::size_t alignment) {
    if (t_frameThread) g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (t_frameThread && !t_inBacktrace && g_backtracesLeft.load(std::memory_order_relaxed) > 0) {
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

constexpr int kMeasuredFrames = 600;

/// Allocations per frame over the measured frames.
double Measure(game::bench::GameRun& run, const char* state, int backtraces) {
    const std::string_view gameState =
        game::GameStateName(game::GameManager::Instance()->GameState().Value());
    const long long before = g_allocations.load();
    g_backtracesLeft = backtraces;
    run.Step(kMeasuredFrames);
    g_backtracesLeft = 0;
    const double perFrame = static_cast<double>(g_allocations.load() - before) / kMeasuredFrames;
    std::printf("%-30s (game state %-10.*s) %8.2f allocations/frame over %d frames\n", state,
                static_cast<int>(gameState.size()), gameState.data(), perFrame, kMeasuredFrames);
    game::bench::PrintBenchRow(std::string("allocations: ") + state, perFrame, "/frame");
    return perFrame;
}

// A finger that goes down on the soldier and keeps drawing small loops around him for the whole
// measurement, lifted only afterwards (so the walk never starts while counting).
bool MeasureDrawing(game::bench::GameRun& run, int backtraces) {
    const game::Player* player = game::GameManager::Instance()->CurrentPlayer().Value().Get();
    game::CameraController* controller = game::CameraController::Instance();
    const eng::Camera* camera = controller ? controller->GetCamera() : nullptr;
    eng::InputSystem* input = eng::Input::System();
    if (!player || !camera || !input) {
        std::fprintf(stderr, "no soldier, game camera or input to draw with\n");
        return false;
    }
    const eng::Vector3 soldier = camera->WorldToScreenPoint(player->Transform().Position());
    const eng::Vector2 start(soldier.x, soldier.y);
    constexpr int kFinger = 0;
    input->Scripted().PointerDown(kFinger, start);
    run.Step(1);
    // One move a frame; the first loops, before the measurement, make what a stroke makes once
    // (the line's material, the path lists' storage).
    constexpr int kWarmUpFrames = 240;
    const int64_t firstMove = eng::Time::FrameCount() + 1;
    for (int i = 1; i <= kWarmUpFrames + kMeasuredFrames; ++i) {
        const float angle = static_cast<float>(i) * 0.05f;  // a loop every two seconds
        const eng::Vector2 offset(80.f * std::sin(angle), 80.f * (1.f - std::cos(angle)));
        input->Scripted().PointerMove(kFinger, start + offset, firstMove + i - 1);
    }
    run.Step(kWarmUpFrames);
    Measure(run, "drawing a path", backtraces);
    input->Scripted().PointerCancel(kFinger);
    run.Step(1);
    return true;
}

}  // namespace

int main() {
#ifndef PATHSTRIKE_COUNTS_ALLOCATIONS
    std::fprintf(stderr,
                 "allocations are counted in the release build only (the sanitizer owns operator new)\n");
    return 0;
#endif
    t_frameThread = true;
    const char* traced = std::getenv("ALLOCATION_BACKTRACES");
    const int backtraces = traced ? std::atoi(traced) : 0;
    game::bench::GameRun run("pathstrike-alloc-bench", PATHSTRIKE_ASSETS_DIR);
    // The walk crosses the whole field around two walls and meets nothing: no spawn, no effect.
    if (!run.PlayChunk(std::filesystem::path(PATHSTRIKE_SOURCE_DIR) / "bench/game/frame/levels/Walk.json"))
        return 1;
    if (!run.StartToMainMenu()) return 1;
    run.Step(300);  // the main menu's intro settles
    std::printf("cores: %u\n", std::thread::hardware_concurrency());
    Measure(run, "idle main menu", backtraces);

    game::GameManager::Instance()->StartPlay();
    run.Step(300);  // the fade, the level's build, the soldier standing at the start
    Measure(run, "level in play, nothing drawn", backtraces);
    if (!MeasureDrawing(run, backtraces)) return 1;

    // The bot draws the whole path; the soldier sets off, the play camera and the time scale settle.
    // At the normal pace (sped up, the soldier would reach the finish before the seat is
    // measured), and seated until the end whether or not an enemy comes.
    game::AutoplayBot::Settings bot;
    bot.holdToSpeedUp = false;
    bot.seatClearDelay = bot.seatTimeout = 1e9;
    run.Autoplay(bot);
    if (!run.StepUntil(game::GameStates::Game, 60 * 30)) {
        std::fprintf(stderr, "the bot's stroke never started the walk\n");
        return 1;
    }
    run.Step(60);
    Measure(run, "soldier walking", backtraces);
    if (game::GameManager::Instance()->GameState().Value() != game::GameStates::Game) {
        std::fprintf(stderr, "the walk ended before the measurement did: the figure above mixes states\n");
        return 1;
    }

    // Seated at a turret that fires on its own timer, after a few seconds for the pools of rounds
    // and flashes to fill.
    game::GameManager* session = game::GameManager::Instance();
    const game::Player* player = session->CurrentPlayer().Value().Get();
    eng::GameObject* seatTemplate =
        eng::AssetDatabase::Current()->GetTemplate("templates/world/props/TurretSeat");
    game::Pool* pool = game::Pool::Instance();
    auto* seat = seatTemplate && pool && player ? pool->CreateObject<game::TurretSeat>(seatTemplate, nullptr)
                                                : nullptr;
    if (!seat) {
        std::fprintf(stderr, "no turret seat to sit at\n");
        return 1;
    }
    seat->Transform().SetPosition(player->Transform().Position());
    run.Step(240);
    if (!seat->IsActive().Value()) {
        std::fprintf(stderr, "the soldier did not sit down at the turret\n");
        return 1;
    }
    Measure(run, "seated at a firing turret", backtraces);
    return 0;
}
