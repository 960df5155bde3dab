// The game's start-up road as the executable runs it: the loader hands over to
// the game scene, the session reaches the main menu, and what it stores is
// read back by the next launch.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/storage/Prefs.h"
#include "tests/app/AppRunner.h"
#include "tests/engine/diagnostics/TraceLines.h"

namespace {

using app::test::RunPathstrike;
using eng::test::ReadTraceLines;
using eng::test::ScratchDir;

std::vector<std::string> EventsOf(const std::vector<nlohmann::json>& lines, const std::string& event,
                                  const std::string& field) {
    std::vector<std::string> values;
    for (const auto& line : lines) {
        if (line.value("event", "") == event) values.push_back(line.value(field, ""));
    }
    return values;
}

TEST(SessionRun, LoaderThenGameSceneThenTheMainMenuAndTheNextLaunchReadsTheSettings) {
    ScratchDir dir;
    const auto data = dir / "D";
    const auto trace = dir / "t.jsonl";
    auto run = RunPathstrike(
        dir, {"--headless", "--frames", "600", "--trace", trace.string(), "--data-dir", data.string()});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const auto lines = ReadTraceLines(trace);
    EXPECT_EQ(EventsOf(lines, "scene_loaded", "scene"), (std::vector<std::string>{"Loader", "GameScene"}));
    EXPECT_EQ(EventsOf(lines, "state", "value"), (std::vector<std::string>{"Init", "MainMenu"}));

    std::string advertisingId;
    {
        eng::Prefs prefs(data / eng::Prefs::kFileName);
        EXPECT_EQ(prefs.GetString("CurrentVersion"), "1.0.0");
        EXPECT_EQ(prefs.GetInt("GameCameraType", -1), 2);
        EXPECT_EQ(prefs.GetInt("BloodEnabled", -1), 1);
        advertisingId = prefs.GetString("publisher.advertising_id");
        EXPECT_FALSE(advertisingId.empty());
        // What a previous session left behind.
        prefs.SetInt("SoftCount", 120);
        prefs.SetInt("GameProgress", 3);
    }

    run = RunPathstrike(dir, {"--headless", "--frames", "300", "--data-dir", data.string()});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    eng::Prefs prefs(data / eng::Prefs::kFileName);
    EXPECT_EQ(prefs.GetInt("SoftCount"), 120);
    EXPECT_EQ(prefs.GetInt("GameProgress"), 3);
    EXPECT_EQ(prefs.GetString("publisher.advertising_id"), advertisingId);

    // Analytics knew the player by the same id both times.
    const auto analytics = ReadTraceLines(data / "analytics.jsonl");
    int userIds = 0;
    for (const auto& line : analytics) {
        if (line.value("event", "") != "SetUserId") continue;
        ++userIds;
        EXPECT_EQ(line["params"].value("userId", ""), advertisingId);
    }
    EXPECT_EQ(userIds, 2);
}

}  // namespace
