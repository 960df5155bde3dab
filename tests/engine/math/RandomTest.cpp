/*
 * Checks the shared random generator: its raw stream, its seeding and saved state, and the bounds
 * of the draws built on it. Random is used through static calls, so its state outlives a single
 * test, and the tests here set that state before they draw. With the seed fixed, a run repeats the
 * same numbers, so checks that read like statistics give the same result each time.
 */
#include "engine/math/Random.h"

#include <gtest/gtest.h>

#include <climits>
#include <set>
#include <vector>

namespace eng {
namespace {

std::vector<std::uint32_t> Draw(int n) {
    std::vector<std::uint32_t> out;
    for (int i = 0; i < n; ++i)
        out.push_back(Random::NextUInt());
    return out;
}

// xoshiro128** from state {1, 2, 3, 4}, by hand:
//   out1 = rotl(2 * 5, 7) * 9 = 1280 * 9 = 11520; state -> {7, 0, 1026, 12288}
//   out2 = rotl(0 * 5, 7) * 9 = 0;                state -> {12295, 1029, 1029, 25165824}
//   out3 = rotl(1029 * 5, 7) * 9 = 658560 * 9 = 5927040
// Pinning the raw stream is what makes saved seeds replay identically on every machine.
TEST(Random, RawStreamIsXoshiro128StarStar) {
    Random::SetState({{1, 2, 3, 4}});
    EXPECT_EQ(Random::NextUInt(), 11520u);
    EXPECT_EQ(Random::NextUInt(), 0u);
    EXPECT_EQ(Random::NextUInt(), 5927040u);
}

TEST(Random, SameSeedSameSequenceAndStateResumes) {
    Random::InitState(42);
    const auto a = Draw(50);
    Random::InitState(42);
    EXPECT_EQ(Draw(50), a);
    Random::InitState(43);
    EXPECT_NE(Draw(50), a);

    // Saving after three draws shows that the state holds the place in the stream, not just the
    // seed.
    Random::InitState(7);
    Draw(3);
    const Random::State saved = Random::GetState();
    const auto next = Draw(10);
    Random::SetState(saved);
    EXPECT_EQ(Draw(10), next);

    Random::SetState({});  // all-zero would stick at 0 forever
    EXPECT_NE(Draw(4), std::vector<std::uint32_t>(4, 0u));
}

TEST(Random, RangesKeepTheirBounds) {
    Random::InitState(1);
    std::set<int> seen;
    for (int i = 0; i < 2000; ++i) {
        const int v = Random::Range(-2, 3);
        ASSERT_GE(v, -2);
        ASSERT_LT(v, 3);
        seen.insert(v);
    }
    EXPECT_EQ(seen.size(), 5u);  // max is exclusive, every other value turns up
    // An empty or reversed int range gives back its first argument.
    EXPECT_EQ(Random::Range(5, 5), 5);
    EXPECT_EQ(Random::Range(5, 3), 5);
    for (int i = 0; i < 100; ++i) {
        // The span INT_MAX - INT_MIN does not fit in an int, so signed arithmetic would overflow
        // here.
        const int wide = Random::Range(INT_MIN, INT_MAX);
        EXPECT_LT(wide, INT_MAX);
        const float f = Random::Range(0.1f, 0.7f);
        ASSERT_GE(f, 0.1f);
        ASSERT_LE(f, 0.7f);
        // Unlike the int form, reversed float bounds still give a value between the two.
        const float r = Random::Range(3.0f, -1.0f);
        ASSERT_GE(r, -1.0f);
        ASSERT_LE(r, 3.0f);
        const float v = Random::Value();
        ASSERT_GE(v, 0.0f);
        ASSERT_LE(v, 1.0f);
    }
    EXPECT_EQ(Random::Range(2.0f, 2.0f), 2.0f);
}

TEST(Random, GeometricDraws) {
    Random::InitState(99);
    float maxCircle = 0.0f;
    for (int i = 0; i < 500; ++i) {
        maxCircle = std::fmax(maxCircle, Random::InsideUnitCircle().Magnitude());
        ASSERT_LE(Random::InsideUnitSphere().SqrMagnitude(), 1.0f);
        ASSERT_NEAR(Random::OnUnitSphere().Magnitude(), 1.0f, 1e-5f);
        const Quaternion q = Random::RotationUniform();
        ASSERT_NEAR(Quaternion::Dot(q, q), 1.0f, 1e-5f);
    }
    EXPECT_LE(maxCircle, 1.0f);
    // The ring beyond radius 0.9 holds 1 - 0.81 = 19% of the disc, so 500 even draws reach it.
    EXPECT_GT(maxCircle, 0.9f);  // fills the disc, not a smaller one
}

}  // namespace
}  // namespace eng
