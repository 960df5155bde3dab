/*
 * Writes traces into a scratch folder and reads them back as JSON lines to check what reached the
 * file. Trace is used through static calls, so its open file and running figures are shared by the
 * whole process. A test opens a path, records events or frame times, then closes, which appends
 * the summary line; the file is read after that.
 */
#include "engine/diagnostics/Trace.h"

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "tests/engine/diagnostics/TraceLines.h"
#include "tests/engine/storage/ScratchDir.h"

namespace eng {
namespace {

class TraceTest : public ::testing::Test {
protected:
    // Runs even when an ASSERT has ended the test early, so an open trace does not leak into the
    // next test. It also runs before _dir is destroyed.
    void TearDown() override { Trace::Close(); }

    test::ScratchDir _dir;
};

TEST_F(TraceTest, LinesCarryTheFrameBothClocksAndTheFields) {
    const auto path = _dir / "t.jsonl";
    Engine engine;
    Time::SetTimeScale(0.5f);
    ASSERT_TRUE(Trace::Open(path));
    // Two steps of 0.1 s at time scale 0.5 give 0.1 s of scaled time and 0.2 s unscaled, so the
    // two clocks can be told apart.
    engine.StepFrame(0.1f);
    engine.StepFrame(0.1f);
    Trace::Record("state", {{"from", "Menu"}, {"to", "Play"}, {"frame", 99}, {"event", "spoofed"}});
    Trace::Record("bare");
    Trace::Record("number", 7);
    // The byte 0xff cannot occur in UTF-8, and the JSON library's strict output throws on it. The
    // line must still be written and parse; the check below covers just the text before the bad
    // byte.
    Trace::Record("bytes", {{"name", std::string("bad \xff utf-8")}});
    // Takes seconds while the summary gives milliseconds: (0.002 + 0.004) / 2 is 3 ms. Had the two
    // engine steps counted as well, the summary would say four frames.
    Trace::AddFrameTime(0.002);
    Trace::AddFrameTime(0.004);
    Trace::Close();

    const auto lines = test::ReadTraceLines(path);
    // Four recorded events plus the summary that Close adds.
    ASSERT_EQ(lines.size(), 5u);
    const nlohmann::json& state = lines[0];
    EXPECT_EQ(state["event"], "state");
    EXPECT_EQ(state["frame"], 2);  // the standard members win over fields of the same name
    EXPECT_NEAR(state["time"].get<double>(), 0.1, 1e-6);
    EXPECT_NEAR(state["unscaled"].get<double>(), 0.2, 1e-6);
    EXPECT_EQ(state["from"], "Menu");
    EXPECT_EQ(state["to"], "Play");
    // An event without fields has just event, frame, time and unscaled.
    EXPECT_EQ(lines[1].size(), 4u);
    // A payload that is not an object is stored under the key value.
    EXPECT_EQ(lines[2]["value"], 7);
    EXPECT_EQ(lines[3]["name"].get<std::string>().rfind("bad ", 0), 0u);

    const nlohmann::json& summary = lines[4];
    EXPECT_EQ(summary["event"], "summary");
    EXPECT_EQ(summary["frames"], 2);
    EXPECT_NEAR(summary["ms_per_frame"].get<double>(), 3.0, 1e-9);
}

TEST_F(TraceTest, TheSummaryGivesFrameRateAndDrawCallsOnlyOfFramesDrawnInAWindow) {
    const auto path = _dir / "t.jsonl";
    Engine engine;
    ASSERT_TRUE(Trace::Open(path));
    Trace::AddFrameTime(0.001);
    Trace::Close();
    ASSERT_TRUE(Trace::Open(path));  // a new trace starts its figures afresh
    // The rate is frames over total time, 3 / 0.050 s = 60, not the mean of the single rates (100,
    // 33.3 and 100), which would be about 78. Draw calls average 180 / 3 = 60, with the peak kept
    // apart.
    Trace::AddRenderedFrame(0.010, 40);
    Trace::AddRenderedFrame(0.030, 120);
    Trace::AddRenderedFrame(0.010, 20);
    Trace::Close();

    const auto lines = test::ReadTraceLines(path);
    // One line, although two traces were closed on this path: reopening replaces the old content.
    ASSERT_EQ(lines.size(), 1u);
    const nlohmann::json& summary = lines[0];
    EXPECT_EQ(summary["frames"], 0);  // CPU time is counted on its own
    EXPECT_NEAR(summary["fps"].get<double>(), 60.0, 1e-9);
    EXPECT_NEAR(summary["draw_calls"].get<double>(), 60.0, 1e-9);
    EXPECT_EQ(summary["max_draw_calls"], 120);

    ASSERT_TRUE(Trace::Open(path));
    Trace::AddFrameTime(0.001);
    Trace::Close();
    const auto headless = test::ReadTraceLines(path);
    ASSERT_EQ(headless.size(), 1u);
    // Without rendered frames the keys are left out rather than written as zero, so a reader must
    // test for them.
    EXPECT_FALSE(headless[0].contains("fps"));
    EXPECT_FALSE(headless[0].contains("draw_calls"));
}

TEST_F(TraceTest, NothingIsWrittenWithoutAnOpenFile) {
    Trace::Record("ignored", {{"a", 1}});
    // Given while no file is open, this time must not turn up in the trace opened below.
    Trace::AddFrameTime(1);
    Trace::Close();
    EXPECT_FALSE(Trace::IsOpen());
    EXPECT_TRUE(std::filesystem::is_empty(_dir.Path()));

    // A reopened trace starts its summary afresh.
    const auto path = _dir / "again.jsonl";
    ASSERT_TRUE(Trace::Open(path));
    Trace::Close();
    const auto lines = test::ReadTraceLines(path);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0]["frames"], 0);
    // No frames must give 0.0; dividing zero by zero would yield NaN, which the JSON library
    // writes as null.
    EXPECT_EQ(lines[0]["ms_per_frame"], 0.0);
}

TEST_F(TraceTest, AnUnwritablePathIsReportedWithItsName) {
    LogCapture log;
    // The parent folder does not exist and Open is expected not to create it.
    const auto path = _dir / "missing-folder" / "t.jsonl";
    EXPECT_FALSE(Trace::Open(path));
    EXPECT_FALSE(Trace::IsOpen());
    EXPECT_EQ(log.Count(LogLevel::Error, path.string()), 1);
}

}  // namespace
}  // namespace eng
