/*
 * Replaces the global table of physics layer names and checks lookups in both directions, then
 * feeds it faulty tables and expects one warning with the good entries kept. The table is shared
 * by the whole process, so the fixture puts the common test layers back after each test.
 */
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Log.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/PhysicsLayers.h"
#include "tests/engine/physics/TestLayers.h"

namespace eng {
namespace {

class PhysicsLayerTable : public ::testing::Test {
protected:
    // Runs even when a test fails, so later tests still find their layers.
    ~PhysicsLayerTable() override { test::TestLayers::Install(); }
};

TEST_F(PhysicsLayerTable, TheApplicationsNamesReplaceEveryEarlierOneAndDefaultStaysLayerZero) {
    const std::array<std::string_view, 4> names = {"", "Water", "", "Sky"};
    PhysicsLayers::SetNames(names);
    EXPECT_EQ(PhysicsLayers::NameToLayer("Default"), 0);
    EXPECT_EQ(PhysicsLayers::NameToLayer("Water"), 1);
    EXPECT_EQ(PhysicsLayers::NameToLayer("Sky"), 3);
    EXPECT_EQ(PhysicsLayers::LayerToName(2), "");
    EXPECT_EQ(PhysicsLayers::NameToLayer("Ground"), -1);  // the earlier table is gone
    EXPECT_EQ(LayerMask::GetMask({"Water", "Sky"}).value, (1u << 1) | (1u << 3));
}

struct BadTable {
    const char* what;
    std::vector<std::string> names;
    const char* warning;  // a piece of the one warning
    int unnamedLayer;     // a layer the bad entry leaves unnamed
};

class PhysicsLayerTableWarnings : public PhysicsLayerTable, public ::testing::WithParamInterface<BadTable> {};

TEST_P(PhysicsLayerTableWarnings, AreLoggedOnceAndTheRestOfTheTableHolds) {
    const BadTable& c = GetParam();
    // The views point into the parameter's strings, which must stay alive during the call.
    const std::vector<std::string_view> names(c.names.begin(), c.names.end());
    LogCapture log;
    PhysicsLayers::SetNames(names);
    // Exactly one: a fault must neither be repeated nor set off a second warning.
    EXPECT_EQ(log.Count(LogLevel::Warning), 1) << c.what;
    EXPECT_TRUE(log.Contains(c.warning)) << c.what;
    EXPECT_TRUE(log.Contains("PhysicsLayers: ")) << c.what;
    EXPECT_EQ(PhysicsLayers::NameToLayer("Water"), 1) << c.what;
    // A case with -1 has no entry to check.
    if (c.unnamedLayer >= 0) {
        EXPECT_EQ(PhysicsLayers::LayerToName(c.unnamedLayer), "") << c.what;
    }
}

// "Default", "Water" and L2 to L32 make 33 names, one more than fits. Water stays at 1 for the
// shared check.
std::vector<std::string> ThirtyThreeNames() {
    std::vector<std::string> names{"Default", "Water"};
    for (int i = 2; i < 33; ++i)
        names.push_back("L" + std::to_string(i));
    return names;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PhysicsLayerTableWarnings,
    ::testing::Values(BadTable{"repeated name", {"Default", "Water", "Water"}, "repeats the name 'Water'", 2},
                      BadTable{"Default taken again", {"", "Water", "Default"}, "of layer 0", 2},
                      BadTable{"too many", ThirtyThreeNames(), "33 layer names for 32 layers", -1}));

}  // namespace
}  // namespace eng
