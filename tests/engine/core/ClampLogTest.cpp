/*
 * Checks that ClampLog pulls a number outside its range to a limit and logs one warning per field.
 * Each test pairs a fresh ClampLog with a LogCapture, sends values through Clamp or AtLeast, then
 * compares the results, the captured entries and what Reported says. The capture has to exist
 * before the first out-of-range call, because the expectations count what it collected.
 */
#include "engine/core/ClampLog.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/core/Log.h"

namespace eng {
namespace {

struct ClampCase {
    const char* what;
    float value;
    float expected;
    const char* warning;  // nullptr: nothing is logged
};

class ClampLogClamp : public ::testing::TestWithParam<ClampCase> {};

TEST_P(ClampLogClamp, ClampsIntoTheLimitsAndWarnsOncePerField) {
    const ClampCase& c = GetParam();
    ClampLog clamps;
    LogCapture log;
    // The value must come back clamped on each of the three calls, while the log below holds a
    // single warning.
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(clamps.Clamp("Crate", "fade", c.value, 0.5f, 2.0f), c.expected) << c.what;
    if (!c.warning) {
        EXPECT_TRUE(log.Entries().empty()) << c.what;
        EXPECT_FALSE(clamps.Reported("fade")) << c.what;
        return;
    }
    // Stops the test on failure, since the messages below read Entries()[0], which an empty log
    // does not have.
    ASSERT_EQ(log.Count(LogLevel::Warning), 1) << c.what;
    EXPECT_TRUE(log.Contains(c.warning)) << c.what << ": " << log.Entries()[0].text;
    EXPECT_TRUE(log.Contains("tests/engine/core/ClampLogTest.cpp:")) << log.Entries()[0].text;
    EXPECT_TRUE(clamps.Reported("fade")) << c.what;
}

// NaN compares false with both limits and so gets its own row: it ends at the lower limit, while
// infinity ends at the upper one.
INSTANTIATE_TEST_SUITE_P(
    Values, ClampLogClamp,
    ::testing::Values(
        ClampCase{"inside", 1.25f, 1.25f, nullptr}, ClampCase{"on the lower limit", 0.5f, 0.5f, nullptr},
        ClampCase{"on the upper limit", 2.0f, 2.0f, nullptr},
        ClampCase{"below", -1.0f, 0.5f, "Crate: fade = -1 is outside [0.5, 2]; using 0.5"},
        ClampCase{"above", 7.5f, 2.0f, "Crate: fade = 7.5 is outside [0.5, 2]; using 2"},
        ClampCase{"not a number", NAN, 0.5f, "Crate: fade = nan is outside [0.5, 2]; using 0.5"},
        ClampCase{"infinite", INFINITY, 2.0f, "Crate: fade = inf is outside [0.5, 2]; using 2"}));

TEST(ClampLog, AtLeastRaisesLowValuesAndIntegersReadAsIntegers) {
    ClampLog clamps;
    LogCapture log;
    EXPECT_EQ(clamps.AtLeast("Emitter", "maxParticles", -3, 0), 0);
    EXPECT_EQ(clamps.AtLeast("Emitter", "maxParticles", 40, 0), 40);
    EXPECT_EQ(clamps.AtLeast("Emitter", "rate", NAN, 0.0f), 0.0f);
    EXPECT_EQ(clamps.Clamp("Emitter", "tileSize", 4, 16, 512), 16);
    EXPECT_TRUE(log.Contains("Emitter: maxParticles = -3 is below 0; using 0"));
    EXPECT_TRUE(log.Contains("Emitter: rate = nan is below 0; using 0"));
    EXPECT_TRUE(log.Contains("Emitter: tileSize = 4 is outside [16, 512]; using 16"));
    EXPECT_EQ(log.Count(LogLevel::Warning), 3);  // each field once
}

TEST(ClampLog, NamesTheOwnerOnlyWhenReportingAndReportsAgainAfterReset) {
    ClampLog clamps;
    int named = 0;
    // The owner is passed as a callable, so named counts how often its text is really built.
    auto owner = [&] {
        ++named;
        return std::string("Agent 7");
    };
    LogCapture log;
    EXPECT_EQ(clamps.AtLeast(owner, "speed", 3.0f, 0.0f), 3.0f);
    EXPECT_EQ(named, 0);
    EXPECT_EQ(clamps.AtLeast(owner, "speed", -1.0f, 0.0f), 0.0f);
    // Still clamped, but silent: "speed" was already reported for -1, so named stays 1.
    EXPECT_EQ(clamps.AtLeast(owner, "speed", -2.0f, 0.0f), 0.0f);
    EXPECT_EQ(named, 1);
    EXPECT_EQ(log.Count(LogLevel::Warning, "Agent 7: speed = -1 is below 0; using 0"), 1);

    clamps.Reset();
    EXPECT_FALSE(clamps.Reported("speed"));
    EXPECT_EQ(clamps.AtLeast(owner, "speed", -2.0f, 0.0f), 0.0f);
    EXPECT_EQ(log.Count(LogLevel::Warning, "Agent 7: speed = -2 is below 0"), 1);
}

}  // namespace
}  // namespace eng
