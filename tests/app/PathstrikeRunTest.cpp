// Runs the built game executable as a player or a script would, and reads what it leaves behind.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>

#include <cmath>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tests/app/AppRunner.h"
#include "tests/engine/diagnostics/TraceLines.h"
#include "tests/engine/storage/ScratchDir.h"

namespace {

using app::test::RunPathstrike;
using app::test::RunResult;
using eng::test::ReadBytes;
using eng::test::ReadTraceLines;
using eng::test::ScratchDir;

struct StepCase {
    const char* name;
    std::vector<std::string> extraArgs;
    double expectedUnscaled;  ///< seconds after 300 frames
};

// GoogleTest finds this overload by argument-dependent lookup and prints the case's name instead
// of the struct's raw bytes.
void PrintTo(const StepCase& c, std::ostream* os) {
    *os << c.name;
}

class PathstrikeHeadlessRun : public ::testing::TestWithParam<StepCase> {};

// Checks the trace of a 300-frame run from first line to last: common fields on each line, one
// load of the Loader scene, and a closing summary whose figures match the request.
TEST_P(PathstrikeHeadlessRun, LoadsTheLoaderAndTracesEveryFrameToASummary) {
    ScratchDir dir;
    const auto trace = dir / "t.jsonl";
    std::vector<std::string> args{"--headless", "--frames",          "300", "--trace", trace.string(),
                                  "--data-dir", (dir / "D").string()};
    args.insert(args.end(), GetParam().extraArgs.begin(), GetParam().extraArgs.end());
    const RunResult run = RunPathstrike(dir, args);
    ASSERT_EQ(run.exitCode, 0) << run.err;

    const auto lines = ReadTraceLines(trace);
    // The scene load and the summary alone make two lines, and lines.back() below needs a
    // non-empty list.
    ASSERT_GE(lines.size(), 2u);
    for (const auto& line : lines) {
        // The contains test must come first: operator[] on a const json object has undefined
        // behaviour for a missing key.
        EXPECT_TRUE(line.contains("frame") && line["frame"].is_number_integer()) << line;
        EXPECT_TRUE(line.contains("time") && line["time"].is_number()) << line;
        EXPECT_TRUE(line.contains("unscaled") && line["unscaled"].is_number()) << line;
        EXPECT_TRUE(line.contains("event") && line["event"].is_string()) << line;
    }
    int loaded = 0;
    for (const auto& line : lines) {
        // Reading with a default makes a line without a scene field a plain mismatch, where at()
        // would throw.
        if (line.value("event", "") == "scene_loaded" && line.value("scene", "") == "Loader") ++loaded;
    }
    EXPECT_EQ(loaded, 1);

    const nlohmann::json& summary = lines.back();
    EXPECT_EQ(summary["event"], "summary");
    EXPECT_EQ(summary["frames"], 300);
    EXPECT_EQ(summary["frame"], 300);
    EXPECT_NEAR(summary["unscaled"].get<double>(), GetParam().expectedUnscaled, 1e-3);
    const double msPerFrame = summary["ms_per_frame"].get<double>();
    EXPECT_TRUE(std::isfinite(msPerFrame) && msPerFrame > 0) << msPerFrame;

    EXPECT_TRUE(std::filesystem::is_regular_file(dir / "D" / "prefs.db"));
}

// The expected clock is frames times step: 300 frames at 1/60 s give 5.0 s, and at 0.05 s give
// 15.0 s.
INSTANTIATE_TEST_SUITE_P(Steps, PathstrikeHeadlessRun,
                         ::testing::Values(StepCase{"Default60Hz", {}, 5.0},
                                           StepCase{"FixedStep", {"--fixed-dt", "0.05"}, 15.0}),
                         [](const auto& info) { return std::string(info.param.name); });

// Searches stdout for each name as a substring, so the order and layout of the help are free. A
// new option is checked once it is added to this list.
TEST(Pathstrike, HelpListsEveryOption) {
    ScratchDir dir;
    const RunResult run = RunPathstrike(dir, {"--help"});
    EXPECT_EQ(run.exitCode, 0);
    for (const char* option :
         {"--headless", "--autoplay", "--frames", "--fixed-dt", "--seed", "--data-dir", "--assets",
          "--remote-config", "--screenshot", "--trace", "--window", "--monkey", "--record", "--replay",
          "--invariants", "--pool-limit", "--soak-report", "--help"}) {
        EXPECT_NE(run.out.find(option), std::string::npos) << option << " missing from:\n" << run.out;
    }
}

struct BadLineCase {
    const char* name;
    std::vector<std::string> args;
    const char* mentioned;  ///< what the message on stderr must name
};

void PrintTo(const BadLineCase& c, std::ostream* os) {
    *os << c.name;
}

class PathstrikeBadCommandLine : public ::testing::TestWithParam<BadLineCase> {};

// The base line is valid by itself, so the failure must come from the arguments the case appends.
// A bad value must be refused even after a good one: --frames abc follows --frames 1.
TEST_P(PathstrikeBadCommandLine, ExitsNonZeroNamingTheProblem) {
    ScratchDir dir;
    std::vector<std::string> args{"--headless", "--frames", "1", "--data-dir", (dir / "D").string()};
    args.insert(args.end(), GetParam().args.begin(), GetParam().args.end());
    const RunResult run = RunPathstrike(dir, args);
    EXPECT_NE(run.exitCode, 0);
    EXPECT_NE(run.err.find(GetParam().mentioned), std::string::npos) << run.err;
    EXPECT_FALSE(std::filesystem::exists(dir / "D" / "prefs.db"));  // stopped before doing anything
}

// MissingValue depends on the case's arguments coming last, so that nothing follows --trace to be
// taken as its value. The step cases probe both ends of the range: 0 and 0.5 are refused, while
// the 0.05 used by FixedStep above is accepted.
INSTANTIATE_TEST_SUITE_P(
    Lines, PathstrikeBadCommandLine,
    ::testing::Values(
        BadLineCase{"UnknownOption", {"--bogus"}, "--bogus"},
        BadLineCase{"StrayArgument", {"extra"}, "extra"},
        BadLineCase{"FramesNotANumber", {"--frames", "abc"}, "--frames"},
        BadLineCase{"NegativeFrames", {"--frames", "-3"}, "--frames"},
        BadLineCase{"ZeroStep", {"--fixed-dt", "0"}, "--fixed-dt"},
        BadLineCase{"StepAboveTheCap", {"--fixed-dt", "0.5"}, "--fixed-dt"},
        BadLineCase{"StepNotANumber", {"--fixed-dt", "nan"}, "--fixed-dt"},
        BadLineCase{"NegativeSeed", {"--seed", "-1"}, "--seed"},
        BadLineCase{"MissingValue", {"--trace"}, "--trace"},
        BadLineCase{"WindowWithoutHeight", {"--window", "540"}, "--window"},
        BadLineCase{"WindowZeroSide", {"--window", "0x960"}, "--window"},
        BadLineCase{"WindowNotNumbers", {"--window", "wide x tall"}, "--window"},
        BadLineCase{"WindowTooLarge", {"--window", "540x99999"}, "--window"},
        BadLineCase{"MissingAssets", {"--assets", "/nonexistent/assets"}, "/nonexistent/assets"},
        BadLineCase{
            "MissingRemoteConfig", {"--remote-config", "/nonexistent/rc.json"}, "/nonexistent/rc.json"},
        BadLineCase{"UnwritableTrace", {"--trace", "/nonexistent/dir/t.jsonl"}, "/nonexistent/dir/t.jsonl"}),
    [](const auto& info) { return std::string(info.param.name); });

struct BadAssetsCase {
    const char* name;
    const char* loaderText;  ///< nullptr: no scenes/Loader.json at all
};

void PrintTo(const BadAssetsCase& c, std::ostream* os) {
    *os << c.name;
}

class PathstrikeBadFirstScene : public ::testing::TestWithParam<BadAssetsCase> {};

// Points --assets at an existing folder made for the test, so the run gets past its options and
// fails on the first scene.
TEST_P(PathstrikeBadFirstScene, ExitsNonZeroNamingTheSceneFile) {
    ScratchDir dir;
    std::filesystem::create_directories(dir / "assets" / "scenes");
    // The temporary stream closes at the end of this statement, so the text is written out before
    // the process starts.
    if (GetParam().loaderText)
        std::ofstream(dir / "assets" / "scenes" / "Loader.json") << GetParam().loaderText;
    const auto trace = dir / "t.jsonl";
    const RunResult run =
        RunPathstrike(dir, {"--headless", "--frames", "5", "--assets", (dir / "assets").string(),
                            "--data-dir", (dir / "D").string(), "--trace", trace.string()});
    EXPECT_NE(run.exitCode, 0);
    EXPECT_NE(run.err.find("scenes/Loader.json"), std::string::npos) << run.err;
    const auto lines = ReadTraceLines(trace);  // the trace still closes with its summary
    // Exactly one line means that no scene load or other event was traced before the failure;
    // lines[0] also needs it.
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0]["event"], "summary");
    EXPECT_EQ(lines[0]["frames"], 0);
}

// NotJson breaks off after a comma and cannot be parsed, while ObjectsNotAList is valid JSON with
// a number where a list belongs, so parsing and structure are tested apart.
INSTANTIATE_TEST_SUITE_P(Assets, PathstrikeBadFirstScene,
                         ::testing::Values(BadAssetsCase{"Missing", nullptr},
                                           BadAssetsCase{"NotJson", "{\"name\": \"Loader\", "},
                                           BadAssetsCase{"ObjectsNotAList", "{\"objects\": 3}"}),
                         [](const auto& info) { return std::string(info.param.name); });

// With no --data-dir the default location applies. Setting XDG_DATA_HOME for the child alone
// steers that default into the scratch folder, away from the settings of whoever runs the tests.
TEST(Pathstrike, SettingsGoToTheXdgDataFolderByDefault) {
    ScratchDir dir;
    const RunResult run =
        RunPathstrike(dir, {"--headless", "--frames", "2"}, {{"XDG_DATA_HOME", (dir / "xdg").string()}});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_TRUE(std::filesystem::is_regular_file(dir / "xdg" / "pathstrike" / "prefs.db"));
}

}  // namespace
