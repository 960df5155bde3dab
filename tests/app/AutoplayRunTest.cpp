// The bot plays the executable end to end: it starts from the main menu, draws
// each level's path through the scripted finger, wins the tutorial and the five
// levels in order, and a second launch goes on from the stored progress. On a
// level it cannot win it gives up, naming it, with exit status 2.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/storage/Prefs.h"
#include "tests/app/AppRunner.h"
#include "tests/engine/diagnostics/TraceLines.h"

namespace {

using app::test::RunPathstrike;
using eng::test::ReadTraceLines;
using eng::test::ScratchDir;

std::vector<nlohmann::json> Events(const std::vector<nlohmann::json>& lines, const std::string& event) {
    std::vector<nlohmann::json> found;
    for (const auto& line : lines) {
        if (line.value("event", "") == event) found.push_back(line);
    }
    return found;
}

TEST(AutoplayRun, WinsTheTutorialAndFiveLevelsThenTheNextLaunchContinues) {
    ScratchDir dir;
    const auto data = dir / "D";
    const auto trace = dir / "t.jsonl";
    // The frame cap only stops a bot that got stuck; six levels need far fewer frames.
    auto run = RunPathstrike(dir, {"--headless", "--autoplay", "--levels", "6", "--frames", "60000",
                                   "--trace", trace.string(), "--data-dir", data.string()});
    ASSERT_EQ(run.exitCode, 0) << run.err;

    const std::vector<std::string> chunks{"Chunk_Tutorial_0", "Chunk_Level_1", "Chunk_Level_2",
                                          "Chunk_Level_3",    "Chunk_Level_4", "Chunk_Level_5"};
    const auto lines = ReadTraceLines(trace);
    const auto completed = Events(lines, "level_completed");
    ASSERT_EQ(completed.size(), chunks.size()) << run.err;
    for (size_t i = 0; i < chunks.size(); ++i) {
        EXPECT_EQ(completed[i].value("level", -1), static_cast<int>(i));
        EXPECT_EQ(completed[i].value("chunk", ""), chunks[i]);
    }
    EXPECT_TRUE(Events(lines, "level_failed").empty()) << "the drawn path reaches every finish";

    std::vector<std::string> analyticsChunks;
    for (const auto& line : ReadTraceLines(data / "analytics.jsonl")) {
        if (line.value("event", "") == "LevelCompleted")
            analyticsChunks.push_back(line["params"].value("chunkname", ""));
    }
    EXPECT_EQ(analyticsChunks, chunks);
    {
        eng::Prefs prefs(data / eng::Prefs::kFileName);
        EXPECT_EQ(prefs.GetInt("GameProgress"), 6);
        EXPECT_EQ(prefs.GetInt("LevelsCompletedAll"), 6);
    }

    const auto trace2 = dir / "t2.jsonl";
    run = RunPathstrike(dir, {"--headless", "--autoplay", "--levels", "1", "--frames", "20000", "--trace",
                              trace2.string(), "--data-dir", data.string()});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const auto lines2 = ReadTraceLines(trace2);
    const auto started = Events(lines2, "level_started");
    ASSERT_FALSE(started.empty());
    EXPECT_EQ(started.front().value("level", -1), 6) << "the stored progress, not the tutorial again";
    const auto completed2 = Events(lines2, "level_completed");
    ASSERT_EQ(completed2.size(), 1u);
    EXPECT_EQ(completed2[0].value("level", -1), 6);
    eng::Prefs prefs(data / eng::Prefs::kFileName);
    EXPECT_EQ(prefs.GetInt("GameProgress"), 7);
}

// The whole main set, as a player meets it: every level in order, lost now and then but never given
// up on, the tutorial never lost; the next launch goes on into the random levels after the list.
TEST(AutoplayRun, WinsEveryLevelOfTheMainSetInOrderAndTheNextLaunchPlaysOnAtRandom) {
    std::vector<std::string> chunks;
    std::vector<std::string> levels;
    {
        std::ifstream file(std::string(PATHSTRIKE_SOURCE_DIR) + "/assets/configs/LevelSet_Main.json");
        const nlohmann::json set = nlohmann::json::parse(file);
        for (const char* list : {"TutorialLevels", "Levels"}) {
            for (const auto& asset : set.at(list)) {
                const std::string id = asset.get<std::string>();
                const std::string name = id.substr(id.rfind('/') + 1);
                chunks.push_back("Chunk_" + name);
                if (std::string(list) == "Levels") levels.push_back(chunks.back());
            }
        }
    }
    ASSERT_GE(levels.size(), 30u);
    ScratchDir dir;
    const auto data = dir / "D";
    const auto trace = dir / "t.jsonl";
    auto run =
        RunPathstrike(dir, {"--headless", "--autoplay", "--levels", std::to_string(chunks.size()), "--frames",
                            "900000", "--seed", "7", "--trace", trace.string(), "--data-dir", data.string()});
    ASSERT_EQ(run.exitCode, 0) << run.err.substr(run.err.size() > 4000 ? run.err.size() - 4000 : 0);
    const auto lines = ReadTraceLines(trace);
    std::vector<std::string> won;
    for (const auto& line : Events(lines, "level_completed"))
        won.push_back(line.value("chunk", ""));
    EXPECT_EQ(won, chunks);
    for (const auto& failed : Events(lines, "level_failed"))
        EXPECT_NE(failed.value("chunk", ""), "Chunk_Tutorial_0") << "the tutorial cannot be lost";

    const auto trace2 = dir / "t2.jsonl";
    run = RunPathstrike(dir, {"--headless", "--autoplay", "--levels", "1", "--frames", "60000", "--seed", "7",
                              "--trace", trace2.string(), "--data-dir", data.string()});
    ASSERT_EQ(run.exitCode, 0) << run.err.substr(run.err.size() > 4000 ? run.err.size() - 4000 : 0);
    const auto started = Events(ReadTraceLines(trace2), "level_started");
    ASSERT_FALSE(started.empty());
    EXPECT_EQ(started.front().value("level", -1), static_cast<int>(chunks.size()));
    const std::string next = started.front().value("chunk", "");
    EXPECT_NE(std::find(levels.begin(), levels.end(), next), levels.end())
        << next << " is one of the set's levels";
}

}  // namespace

namespace {

// A finish boxed in by walls: no path reaches it, so no stroke can.
const char* kWalledInFinish = R"({
  "GoalType": 7, "StartPos": {"Z": -10},
  "LevelObjects": [
    {"Id": "finishpoint", "Pos": {"Z": 5}},
    {"Id": "wall4", "Pos": {"Z": 3.5}}, {"Id": "wall4", "Pos": {"Z": 6.5}},
    {"Id": "wall4", "Pos": {"X": -1.75, "Z": 5}, "Rot": {"Y": 90}},
    {"Id": "wall4", "Pos": {"X": 1.75, "Z": 5}, "Rot": {"Y": 90}}
  ]})";

TEST(AutoplayRun, GivesUpOnALevelWhoseFinishNoStrokeReachesNamingIt) {
    ScratchDir dir;
    const auto level = dir / "Walled.json";
    {
        std::ofstream file(level);
        file << kWalledInFinish;
    }
    const auto trace = dir / "t.jsonl";
    // The frame cap is far beyond the minute of game time the bot waits.
    auto run =
        RunPathstrike(dir, {"--headless", "--autoplay", "--levels", "1", "--frames", "20000", "--chunk",
                            level.string(), "--trace", trace.string(), "--data-dir", (dir / "D").string()});
    EXPECT_EQ(run.exitCode, 2) << run.err;
    const std::string all = run.out + run.err;
    EXPECT_NE(all.find("AutoplayBot: giving up: level 0 (Chunk_Walled): no stroke reached the finish"),
              std::string::npos)
        << all.substr(all.size() > 2000 ? all.size() - 2000 : 0);
    const auto lines = ReadTraceLines(trace);
    ASSERT_FALSE(lines.empty());
    EXPECT_LT(lines.back().value("frame", 0), 20000) << "it stopped by itself";
}

// Ten tracking turrets in a ring around the finish: more fire than the soldier outlasts.
std::string TurretRing() {
    nlohmann::json objects = nlohmann::json::array({{{"Id", "finishpoint"}, {"Pos", {{"Z", 0}}}}});
    for (int i = 0; i < 10; ++i) {
        const double a = 2 * 3.14159265358979 * i / 10;
        objects.push_back({{"Type", 1},
                           {"Id", "enemyspawner"},
                           {"Pos", {{"X", 5 * std::cos(a)}, {"Z", 5 * std::sin(a)}}},
                           {"SpawnEntryDatas",
                            {{{"EnemyName", "TrackingTurret"},
                              {"LookPoint", {{"X", -std::cos(a)}, {"Z", -std::sin(a)}}}}}}});
    }
    return nlohmann::json{{"GoalType", 0}, {"StartPos", {{"Z", -10}}}, {"LevelObjects", objects}}.dump();
}

TEST(AutoplayRun, GivesUpAfterThreeLossesOfOneLevelNamingIt) {
    ScratchDir dir;
    const auto level = dir / "Deadly.json";
    {
        std::ofstream file(level);
        file << TurretRing();
    }
    const auto trace = dir / "t.jsonl";
    auto run =
        RunPathstrike(dir, {"--headless", "--autoplay", "--levels", "1", "--frames", "40000", "--chunk",
                            level.string(), "--trace", trace.string(), "--data-dir", (dir / "D").string()});
    EXPECT_EQ(run.exitCode, 2) << run.err;
    const std::string all = run.out + run.err;
    EXPECT_NE(all.find("AutoplayBot: giving up: level 0 (Chunk_Deadly) lost 3 times"), std::string::npos)
        << all.substr(all.size() > 2000 ? all.size() - 2000 : 0);
    const auto lines = ReadTraceLines(trace);
    EXPECT_EQ(Events(lines, "level_failed").size(), 3u);
    EXPECT_TRUE(Events(lines, "level_completed").empty());

    // The first try runs at the held finger's pace; a level lost once is retried at its own,
    // so a try past the authored set (which starts from the same random state) is not a replay.
    std::vector<double> pace;  // game seconds per 1/60 s frame, from Game to StageEnd
    const nlohmann::json* game = nullptr;
    for (const auto& line : Events(lines, "state")) {
        if (line["value"] == "Game") game = &line;
        if (line["value"] != "StageEnd" || !game) continue;
        const auto ref = *game;
        pace.push_back((line["time"].get<double>() - ref["time"].get<double>()) * 60 /
                       (line["frame"].get<double>() - ref["frame"].get<double>()));
        game = nullptr;
    }
    ASSERT_EQ(pace.size(), 3u);
    EXPECT_GT(pace[0], 1.2 * pace[1]);
    EXPECT_NEAR(pace[1], pace[2], 1e-6);
}

// The Kill levels are won by killing: each enemy's death comes before the level's completion.
TEST(AutoplayRun, WinsTheKillLevelsByKillingEveryEnemyFirst) {
    struct Case {
        const char* level;
        int deaths;
    } cases[] = {{"Level_6", 1}, {"Level_9", 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        ScratchDir dir;
        const auto trace = dir / "t.jsonl";
        auto run =
            RunPathstrike(dir, {"--headless", "--autoplay", "--levels", "1", "--frames", "20000", "--chunk",
                                std::string(PATHSTRIKE_SOURCE_DIR) + "/assets/levels/" + c.level + ".json",
                                "--trace", trace.string(), "--data-dir", (dir / "D").string()});
        ASSERT_EQ(run.exitCode, 0) << run.err;
        const auto lines = ReadTraceLines(trace);
        const auto completed = Events(lines, "level_completed");
        ASSERT_EQ(completed.size(), 1u);
        int darkDeaths = 0;
        for (const auto& death : Events(lines, "death")) {
            if (death.value("fraction", "") != "Dark") continue;
            ++darkDeaths;
            EXPECT_LT(death.value("frame", 0), completed[0].value("frame", 0));
        }
        EXPECT_EQ(darkDeaths, c.deaths);
        EXPECT_TRUE(Events(lines, "level_failed").empty());
    }
}

}  // namespace
