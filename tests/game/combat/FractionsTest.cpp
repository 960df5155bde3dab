/*
 * Checks who may hurt whom by comparing IsHostile with a written-out table of all nine pairs of
 * source and receiver. Each pair runs as a test of its own, then values outside the enumeration
 * are tried on both sides, and one pair is evaluated while compiling. The relation is not
 * symmetric, so the order of the two arguments matters.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "game/combat/Fractions.h"

namespace game {
namespace {

// One cell of the table. PrintTo is found by the test framework through the argument's type and
// shows the pair as plain numbers in failure messages.
struct HostilityCase {
    Fractions source;
    Fractions receiver;
    bool hostile;
    friend void PrintTo(const HostilityCase& c, std::ostream* os) {
        *os << static_cast<int>(c.source) << "->" << static_cast<int>(c.receiver);
    }
};

// Needs no state of its own; it just carries the parameter to the test body.
class HostilityTest : public ::testing::TestWithParam<HostilityCase> {};

TEST_P(HostilityTest, ReadsTheFixedTable) {
    const HostilityCase& c = GetParam();
    EXPECT_EQ(IsHostile(c.source, c.receiver), c.hostile);
}

// Row = source, column = receiver: the player side hits neutral objects and enemies, enemies hit
// only the player side, and a neutral source (an exploding barrel) hurts everybody.
INSTANTIATE_TEST_SUITE_P(Table, HostilityTest,
                         ::testing::Values(HostilityCase{Fractions::Neutral, Fractions::Neutral, true},
                                           HostilityCase{Fractions::Neutral, Fractions::Light, true},
                                           HostilityCase{Fractions::Neutral, Fractions::Dark, true},
                                           HostilityCase{Fractions::Light, Fractions::Neutral, true},
                                           HostilityCase{Fractions::Light, Fractions::Light, false},
                                           HostilityCase{Fractions::Light, Fractions::Dark, true},
                                           HostilityCase{Fractions::Dark, Fractions::Neutral, false},
                                           HostilityCase{Fractions::Dark, Fractions::Light, true},
                                           HostilityCase{Fractions::Dark, Fractions::Dark, false}),
                         [](const ::testing::TestParamInfo<HostilityCase>& info) {
                             // Test names must be unique within the suite. Naming both sides in
                             // order keeps Light against Dark apart from Dark against Light.
                             return std::string(FractionName(info.param.source)) + "Hits" +
                                    FractionName(info.param.receiver);
                         });

// Tries both argument positions, and values above and below the range. The Neutral row is true
// throughout, so the false for a bad receiver can't come from a table entry.
TEST(Hostility, ValueOutsideTheEnumerationIsHostileToNobody) {
    const auto bogus = static_cast<Fractions>(7);
    EXPECT_FALSE(IsHostile(bogus, Fractions::Light));
    EXPECT_FALSE(IsHostile(Fractions::Neutral, bogus));
    EXPECT_FALSE(IsHostile(static_cast<Fractions>(-1), Fractions::Dark));
}

// A wrong entry for this pair stops the build before any test runs.
static_assert(IsHostile(Fractions::Light, Fractions::Dark), "the table is usable at compile time");

}  // namespace
}  // namespace game
