// The frame of every shipped level in play: the whole game headless, the bot playing the level
// set from the tutorial on as the executable's --autoplay does, and for each level the main
// thread's CPU time per frame while the soldier walks and fights (state Game), mean and worst.
// The heaviest level's mean is the figure to keep under half a millisecond. Each level's row also
// counts the navigation-mesh builds its frames ran (whole meshes, and rebuild points that patched
// tiles) and the tiles patched in place.
//
//     bench_game_levels [LEVELS]   (default: the whole main set, tutorial levels included)
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "bench/support/BenchRow.h"
#include "bench/support/GameRun.h"
#include "bench/support/ThreadCpuTime.h"
#include "engine/nav/NavMeshBuilder.h"
#include "game/core/GameManager.h"
#include "game/core/GameStates.h"
#include "game/input/AutoplayBot.h"
#include "game/world/GameLocalNavMeshBuilder.h"

namespace {

using game::GameStates;
using game::bench::ThreadCpuSeconds;

struct LevelFrames {
    int order = 0;  ///< When the level was first played.
    int frames = 0;
    double cpuSeconds = 0;
    double worstSeconds = 0;
    int navBuilds = 0;
    int navTiles = 0;
    double MeanMs() const { return frames > 0 ? cpuSeconds * 1000.0 / frames : 0.0; }
};

}  // namespace

int main(int argc, char** argv) {
    game::bench::GameRun run("pathstrike-levels-bench", PATHSTRIKE_ASSETS_DIR);
    run.Autoplay();
    if (!run.StartToMainMenu()) return 1;
    int levels = argc > 1 ? std::max(1, std::atoi(argv[1])) : 0;
    if (levels == 0) {
        const game::GameManager* manager = game::GameManager::Instance();
        const game::LevelSet* set = manager ? manager->Config().GetCurrentLevelSet() : nullptr;
        if (!set) {
            std::fprintf(stderr, "no level set is configured\n");
            return 1;
        }
        levels = static_cast<int>(set->TutorialLevels.size() + set->Levels.size());
    }
    const game::AutoplayBot& bot = run.Engine().GetSystem<game::AutoplayBot>();

    std::map<std::string, LevelFrames> byLevel;
    constexpr int kMaxFrames = 60 * 60 * 30;  // half an hour of play: the bot is stuck
    for (int frame = 0; bot.LevelsWon() < levels; ++frame) {
        if (frame > kMaxFrames || bot.GaveUp()) {
            std::fprintf(stderr, "the bot did not win %d levels: %s\n", levels,
                         bot.GaveUp() ? bot.GaveUp()->c_str() : "out of time");
            return 1;
        }
        game::GameManager* manager = game::GameManager::Instance();
        if (!manager || manager->GameState().Value() != GameStates::Game) {
            run.Step(1);
            continue;
        }
        game::GameLocalNavMeshBuilder* nav = manager->GetNavMeshBuilder();
        const int buildsBefore = nav ? nav->Builder().BuildCount() : 0;
        const int tilesBefore = nav ? nav->Builder().TileBuildCount() : 0;
        const double before = ThreadCpuSeconds();
        run.Engine().StepFrame(game::bench::GameRun::kFrame);
        const double spent = ThreadCpuSeconds() - before;
        // The step may have ended the level and dropped the builder with it.
        nav = manager->GetNavMeshBuilder();
        const int builds = nav ? nav->Builder().BuildCount() - buildsBefore : 0;
        const int tiles = nav ? nav->Builder().TileBuildCount() - tilesBefore : 0;
        auto [entry, added] = byLevel.try_emplace(manager->CurrentChunkName());
        if (added) entry->second.order = static_cast<int>(byLevel.size());
        LevelFrames& level = entry->second;
        ++level.frames;
        level.cpuSeconds += spent;
        level.worstSeconds = std::max(level.worstSeconds, spent);
        level.navBuilds += std::max(builds, 0);
        level.navTiles += std::max(tiles, 0);
    }

    std::printf("shipped levels in play, headless, main thread CPU (%u cores)\n",
                std::thread::hardware_concurrency());
    std::printf("%-20s %7s %10s %10s %10s %10s\n", "level", "frames", "mean ms", "worst ms", "nav builds",
                "nav tiles");
    std::vector<std::pair<std::string, LevelFrames>> ordered(byLevel.begin(), byLevel.end());
    std::sort(ordered.begin(), ordered.end(),
              [](const auto& a, const auto& b) { return a.second.order < b.second.order; });
    const std::pair<std::string, LevelFrames>* heaviest = nullptr;
    for (const auto& entry : ordered) {
        const LevelFrames& level = entry.second;
        std::printf("%-20s %7d %10.3f %10.3f %10d %10d\n", entry.first.c_str(), level.frames, level.MeanMs(),
                    level.worstSeconds * 1000.0, level.navBuilds, level.navTiles);
        if (!heaviest || level.MeanMs() > heaviest->second.MeanMs()) heaviest = &entry;
    }
    if (heaviest) {
        std::printf("heaviest: %s, %.3f ms a frame\n", heaviest->first.c_str(), heaviest->second.MeanMs());
        game::bench::PrintBenchRow("frame of the heaviest shipped level (" + heaviest->first + ")",
                                   heaviest->second.MeanMs(), "ms");
    }
    return 0;
}
