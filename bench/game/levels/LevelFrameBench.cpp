// The frame of every shipped level in play: the whole game headless, the bot playing the level
// set from the tutorial on as the executable's --autoplay does, and for each level the main
// thread's CPU time per frame while the soldier walks and fights (state Game), mean and worst.
// The heaviest level's mean is the figure to keep under half a millisecond.
//
//     bench_game_levels [LEVELS]   (default: the whole set, 17 levels)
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
#include "game/core/GameManager.h"
#include "game/core/GameStates.h"
#include "game/input/AutoplayBot.h"

namespace {

using game::GameStates;
using game::bench::ThreadCpuSeconds;

struct LevelFrames {
    int order = 0;  ///< When the level was first played.
    int frames = 0;
    double cpuSeconds = 0;
    double worstSeconds = 0;
    double MeanMs() const { return frames > 0 ? cpuSeconds * 1000.0 / frames : 0.0; }
};

}  // namespace

int main(int argc, char** argv) {
    const int levels = argc > 1 ? std::max(1, std::atoi(argv[1])) : 17;
    game::bench::GameRun run("pathstrike-levels-bench", PATHSTRIKE_ASSETS_DIR);
    run.Autoplay();
    if (!run.StartToMainMenu()) return 1;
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
        const double before = ThreadCpuSeconds();
        run.Engine().StepFrame(game::bench::GameRun::kFrame);
        const double spent = ThreadCpuSeconds() - before;
        auto [entry, added] = byLevel.try_emplace(manager->CurrentChunkName());
        if (added) entry->second.order = static_cast<int>(byLevel.size());
        LevelFrames& level = entry->second;
        ++level.frames;
        level.cpuSeconds += spent;
        level.worstSeconds = std::max(level.worstSeconds, spent);
    }

    std::printf("shipped levels in play, headless, main thread CPU (%u cores)\n",
                std::thread::hardware_concurrency());
    std::printf("%-20s %7s %10s %10s\n", "level", "frames", "mean ms", "worst ms");
    std::vector<std::pair<std::string, LevelFrames>> ordered(byLevel.begin(), byLevel.end());
    std::sort(ordered.begin(), ordered.end(),
              [](const auto& a, const auto& b) { return a.second.order < b.second.order; });
    const std::pair<std::string, LevelFrames>* heaviest = nullptr;
    for (const auto& entry : ordered) {
        const LevelFrames& level = entry.second;
        std::printf("%-20s %7d %10.3f %10.3f\n", entry.first.c_str(), level.frames, level.MeanMs(),
                    level.worstSeconds * 1000.0);
        if (!heaviest || level.MeanMs() > heaviest->second.MeanMs()) heaviest = &entry;
    }
    if (heaviest) {
        std::printf("heaviest: %s, %.3f ms a frame\n", heaviest->first.c_str(), heaviest->second.MeanMs());
        game::bench::PrintBenchRow("frame of the heaviest shipped level (" + heaviest->first + ")",
                                   heaviest->second.MeanMs(), "ms");
    }
    return 0;
}
