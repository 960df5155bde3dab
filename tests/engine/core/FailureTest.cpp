/*
 * Checks the level and text that Recover and Warn log, and the fallback Recover returns.
 */
#include "engine/core/Failure.h"

#include <gtest/gtest.h>

namespace {

TEST(Failure, NamesOwnerProblemConsequenceAndSourceLineAndReturnsFallback) {
    eng::LogCapture capture;
    // The message must name the line of the Recover call, so that call has to stay directly below
    // this one.
    const int line = __LINE__ + 1;
    const float value = eng::Recover("Weapon 'Pistol'", "fire rate is 0", "the weapon does not fire", 0.0f);
    EXPECT_EQ(value, 0.0f);
    ASSERT_EQ(capture.Entries().size(), 1u);
    EXPECT_EQ(capture.Entries()[0].level, eng::LogLevel::Error);
    EXPECT_EQ(
        capture.Entries()[0].text,
        "Weapon 'Pistol': fire rate is 0; the weapon does not fire (tests/engine/core/FailureTest.cpp:" +
            std::to_string(line) + ")");

    eng::Warn("Agent", "radius -1 below 0", "");
    EXPECT_EQ(capture.Entries()[1].level, eng::LogLevel::Warning);
    // Searching backwards from position 0 can match only at the start.
    EXPECT_EQ(capture.Entries()[1].text.rfind("Agent: radius -1 below 0 (", 0), 0u);
}

}  // namespace
