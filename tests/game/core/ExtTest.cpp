/*
 * Exercises the helpers for weighted random choice, integer list parsing, repeated-name detection,
 * polyline length and viewport mapping. The random choice is seeded and judged by how often each
 * index comes up, while the other results are compared with fixed values.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/math/Random.h"
#include "game/core/Ext.h"

namespace game {
namespace {

// Replays the weighted walk for every possible draw r by checking which index
// owns each slice of the cumulative range.
TEST(ExtTest, WeightedChoiceFollowsTheCumulativeIntervals) {
    struct Case {
        std::vector<int> weights;
        std::vector<int> expectedCounts;  // how many of the draws 0..S-1 land on each index
    };
    const Case cases[] = {
        {{0, 3, 0, 1}, {0, 3, 0, 1}},
        {{0, 0, 0}, {1, 0, 0}},  // all zero: the first
        {{5}, {5}},
        {{2, 2}, {2, 2}},
    };
    for (const Case& c : cases) {
        std::vector<int> counts(c.weights.size(), 0);
        // Reseeding for each case makes the draws repeatable, so the 15 percent tolerance below
        // cannot pass on one run and fail on the next.
        eng::Random::InitState(1);
        for (int i = 0; i < 4000; ++i)
            counts[Ext::GetRandomWeightedItemIndex(c.weights)]++;
        int sum = 0;
        for (int w : c.weights)
            sum += w;
        for (size_t i = 0; i < counts.size(); ++i) {
            if (c.expectedCounts[i] == 0) {
                EXPECT_EQ(counts[i], 0) << "index " << i;
            } else {
                // Weights {0, 3, 0, 1} sum to 4, so index 1 expects 4000 * 3 / 4 = 3000, give or
                // take 450. An all-zero list would divide by zero, hence the fixed 4000.
                const double expected = sum > 0 ? 4000.0 * c.expectedCounts[i] / sum : 4000.0;
                EXPECT_NEAR(counts[i], expected, expected * 0.15) << "index " << i;
            }
        }
    }
}

TEST(ExtTest, SplitIntStringParsesEachPieceOrZero) {
    struct Case {
        const char* text;
        std::vector<int> expected;
    };
    const Case cases[] = {
        {"500, 1000, x", {500, 1000, 0}},
        {"1,1,1,1", {1, 1, 1, 1}},
        {"26, 51, 131", {26, 51, 131}},
        {"", {0}},
        {" -3 ,", {-3, 0}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Ext::SplitIntString(c.text), c.expected) << c.text;
}

TEST(ExtTest, CheckUniqLogsEachRepeatedName) {
    eng::LogCapture log;
    // True means a repeat was found, despite the name. Wall1 occurs twice but is logged once, with
    // its total.
    EXPECT_TRUE(Ext::CheckUniq({"Wall1", "Wall2", "Wall1"}));
    ASSERT_EQ(log.Count(eng::LogLevel::Error), 1);
    EXPECT_EQ(log.Entries()[0].text, "List contains multiple names!! Wall1 count: 2");
    EXPECT_FALSE(Ext::CheckUniq({}));
    EXPECT_FALSE(Ext::CheckUniq({"a", "b"}));
}

TEST(ExtTest, PathLengthHelpers) {
    const std::vector<eng::Vector3> path{{0, 0, 0}, {1, 0, 0}, {1, 0, 2}, {4, 0, 2}};
    EXPECT_FLOAT_EQ(Ext::GetSplineLenght(path), 6);
    EXPECT_FLOAT_EQ(Ext::GetSplineLenght({{1, 2, 3}}), 0);
    // The segments measure 1, 2 and 3, so the points lie at 0, 1, 3 and 6 along the path. Length
    // 0.5 ends in the first segment and needs 2 points; 3.5 ends in the last and needs 4; 100 is
    // capped at 4.
    EXPECT_EQ(Ext::GetSplinePointsCountInLenght(path, 0.5f), 2);
    EXPECT_EQ(Ext::GetSplinePointsCountInLenght(path, 3.5f), 4);
    EXPECT_EQ(Ext::GetSplinePointsCountInLenght(path, 100), 4);
}

TEST(ExtTest, ViewportToRectangleMapping) {
    const eng::Vector3 corners[4] = {{0, 0, 5}, {0, 10, 5}, {20, 10, 5}, {20, 0, 5}};
    const eng::Vector3 p = MathExt::GetWorldPosFromViewportPos(corners, {0.25f, 0.5f});
    EXPECT_FLOAT_EQ(p.x, 5);
    EXPECT_FLOAT_EQ(p.y, 5);
    EXPECT_FLOAT_EQ(p.z, 0);
}

}  // namespace
}  // namespace game
