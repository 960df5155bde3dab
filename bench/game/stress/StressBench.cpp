// The stress scene: the whole game headless, the bot drawing the path, the soldier walking the
// length of the field through 0, 10, 50, 100 and 200 enemies that fight back, past crates and
// barrels, with missiles in flight both ways. The soldier cannot die here (his health is raised
// on the template), so every level is walked to its finish and the frames compare.
// For each level: the main thread's CPU time per frame while the soldier walks (state Game), and
// the cost of one enemy, (frame - frame without enemies) / enemies. Two tables, each at one
// density (make_stress_levels.py tells them apart):
// - spread (Stress_<N>): ten enemies to a field, more fields side by side for more enemies. The
//   cost per enemy stays flat from 10 to 200 when nothing in target search, AI or trigger
//   bookkeeping grows with their square.
// - packed (Stress_<N>_packed): shoulder to shoulder, everyone everyone's neighbour: the price of
//   a crowd, contacts and neighbour queries included.
//
//     bench_game_stress [--spread | --packed] [COUNT ...]
//                       (both tables and 10 50 100 200 by default; Stress_0 is always the baseline)
//
// The levels are bench/game/stress/levels/Stress_<COUNT>[_packed].json; `pathstrike --chunk`
// plays the same documents in a window.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "bench/support/BenchRow.h"
#include "bench/support/GameRun.h"
#include "bench/support/ThreadCpuTime.h"
#include "engine/core/Scene.h"
#include "game/actors/ActorStats.h"
#include "game/ai/EnemyBase.h"
#include "game/core/GameManager.h"
#include "game/core/GameModel.h"
#include "game/core/GameParams.h"
#include "game/core/GameStates.h"

namespace {

using game::GameStates;
using game::bench::ThreadCpuSeconds;

constexpr int kSoldierHealth = 100'000'000;
constexpr int kMaxWalkFrames = 60 * 120;  // a walk longer than this means the soldier is stuck

int EnemiesAlive(eng::Engine& engine) {
    int alive = 0;
    for (const game::EnemyBase* enemy : engine.ActiveScene().FindObjectsOfType<game::EnemyBase>())
        alive += enemy->IsDead() ? 0 : 1;
    return alive;
}

struct Walk {
    std::string level;      ///< The document's name, Stress_<N>[_packed].
    int enemies = 0;        ///< In the document.
    int aliveAtStart = 0;   ///< When the soldier set off.
    int aliveAtFinish = 0;  ///< When the stage ended.
    int frames = 0;
    double cpuSeconds = 0;  ///< Main thread, over the walk's frames.
    double MsPerFrame() const { return frames > 0 ? cpuSeconds * 1000.0 / frames : 0.0; }
};

/// Plays the level the session builds next to its end; false when it never starts or never ends.
bool WalkLevel(game::bench::GameRun& run, Walk& walk) {
    if (!run.StepUntil(GameStates::Game, 60 * 120)) {
        std::fprintf(stderr, "%s: the soldier never set off (no Game state)\n", walk.level.c_str());
        return false;
    }
    walk.aliveAtStart = EnemiesAlive(run.Engine());
    const auto& state = game::GameManager::Instance()->GameState();
    while (state.Value() == GameStates::Game && walk.frames < kMaxWalkFrames) {
        const double before = ThreadCpuSeconds();
        run.Engine().StepFrame(game::bench::GameRun::kFrame);
        walk.cpuSeconds += ThreadCpuSeconds() - before;
        ++walk.frames;
    }
    walk.aliveAtFinish = EnemiesAlive(run.Engine());
    if (state.Value() == GameStates::Game) {
        std::fprintf(stderr, "%s: the soldier did not reach the finish in %d frames\n", walk.level.c_str(),
                     kMaxWalkFrames);
        return false;
    }
    return true;
}

/// One table: the walks of one layout after the baseline, with the cost of one enemy in each.
void PrintTable(const char* layout, const Walk& baseline, const std::vector<Walk>& walks) {
    std::printf("stress scene, %s, headless, main thread CPU (%u cores)\n", layout,
                std::thread::hardware_concurrency());
    std::printf("%8s %9s %9s %7s %10s %14s\n", "enemies", "alive@0", "alive@end", "frames", "ms/frame",
                "us per enemy");
    const std::string suffix = std::string(layout) == "spread" ? "" : std::string(", ") + layout;
    double first = 0, last = 0;
    for (const Walk& walk : walks) {
        const double perEnemy =
            walk.enemies > 0 ? (walk.MsPerFrame() - baseline.MsPerFrame()) * 1000.0 / walk.enemies : 0.0;
        if (walk.enemies > 0 && first == 0) first = perEnemy;
        if (walk.enemies > 0) last = perEnemy;
        std::printf("%8d %9d %9d %7d %10.3f %14.2f\n", walk.enemies, walk.aliveAtStart, walk.aliveAtFinish,
                    walk.frames, walk.MsPerFrame(), perEnemy);
    }
    for (const Walk& walk : walks) {
        if (walk.enemies == 0 && !suffix.empty()) continue;  // one baseline row serves both tables
        game::bench::PrintBenchRow("stress frame, " + std::to_string(walk.enemies) + " enemies" + suffix,
                                   walk.MsPerFrame(), "ms");
    }
    if (first > 0) {
        std::printf("cost per enemy, largest over smallest: %.2fx\n", last / first);
        game::bench::PrintBenchRow("stress cost per enemy, largest over smallest" + suffix, last / first,
                                   "x");
    }
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<int> counts;
    std::vector<std::string> layouts = {"", "_packed"};
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--spread" || arg == "--packed") {
            layouts = {arg == "--spread" ? "" : "_packed"};
        } else {
            counts.push_back(std::atoi(argv[i]));
        }
    }
    if (counts.empty()) counts = {10, 50, 100, 200};

    // The baseline, then each count spread, then each count packed.
    std::vector<Walk> plan(1);
    plan.front().level = "Stress_0";
    for (const std::string& suffix : layouts) {
        for (const int count : counts) {
            Walk walk;
            walk.level = "Stress_" + std::to_string(count) + suffix;
            walk.enemies = count;
            plan.push_back(walk);
        }
    }

    const std::filesystem::path levels =
        std::filesystem::path(PATHSTRIKE_SOURCE_DIR) / "bench/game/stress/levels";
    game::bench::GameRun run("pathstrike-stress-bench", PATHSTRIKE_ASSETS_DIR);
    eng::GameObject* soldier = run.Assets().GetTemplate("templates/player/Player");
    game::ActorStats* stats = soldier ? soldier->GetComponent<game::ActorStats>() : nullptr;
    if (!stats) {
        std::fprintf(stderr, "templates/player/Player has no ActorStats\n");
        return 1;
    }
    stats->HealthPoints().AuthoredBaseValue() = kSoldierHealth;
    if (!run.PlayChunk(levels / (plan.front().level + ".json"))) return 1;
    run.Autoplay();
    if (!run.StartToMainMenu()) return 1;
    // The soldier fires while he walks, so missiles fly both ways and enemies fall as he passes.
    game::GameModel::Instance()->SetBoolParam(game::GameParams::RunAndFireEnabled, true);

    for (std::size_t i = 0; i < plan.size(); ++i) {
        if (!WalkLevel(run, plan[i])) return 1;
        // The session builds the next level after the result screen; it reads the document then.
        if (i + 1 < plan.size() && !run.PlayChunk(levels / (plan[i + 1].level + ".json"))) return 1;
    }

    auto from = plan.begin();
    for (const std::string& suffix : layouts) {
        // The spread table opens with the baseline; each table then has a walk per count.
        const auto to = from + static_cast<std::ptrdiff_t>(counts.size()) + (from == plan.begin() ? 1 : 0);
        PrintTable(suffix.empty() ? "spread" : "packed", plan.front(), std::vector<Walk>(from, to));
        from = to;
    }
    return 0;
}
