// --level-sheet DIR: the drawing overview of every shipped level as a picture, named after the
// level, written by the real game in a real window (CTest runs it under Xvfb).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/math/Color.h"
#include "tests/app/AppRunner.h"
#include "tests/support/PngImage.h"

namespace {

using app::test::RunPathstrike;
using eng::test::PngImage;
using eng::test::ScratchDir;

// The tutorial levels, then the levels, as the main level set lists them: "levels/Level_1" -> Level_1.
std::vector<std::string> ShippedLevels() {
    std::ifstream in(PATHSTRIKE_SOURCE_DIR "/assets/configs/LevelSet_Main.json");
    const nlohmann::json set = nlohmann::json::parse(in);
    std::vector<std::string> names;
    for (const char* list : {"TutorialLevels", "Levels"}) {
        for (const auto& level : set.at(list))
            names.push_back(std::filesystem::path(level.get<std::string>()).stem().string());
    }
    return names;
}

TEST(LevelSheetShot, WritesOneOverviewPicturePerShippedLevelAndExits) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display: CTest runs this under xvfb-run";
    ScratchDir dir;
    const auto sheet = dir / "sheet";
    const auto run =
        RunPathstrike(dir, {"--level-sheet", sheet.string(), "--data-dir", (dir / "D").string()});
    ASSERT_EQ(run.exitCode, 0) << run.err;

    const std::vector<std::string> levels = ShippedLevels();
    std::set<std::string> expected;
    for (size_t i = 0; i < levels.size(); ++i) {
        char number[16];
        std::snprintf(number, sizeof number, "%02zu_", i);
        expected.insert(number + levels[i] + ".png");
    }
    std::set<std::string> written;
    for (const auto& entry : std::filesystem::directory_iterator(sheet))
        written.insert(entry.path().filename().string());
    EXPECT_EQ(written, expected);

    for (const std::string& name : expected) {
        SCOPED_TRACE(name);
        const PngImage png(sheet / name);
        ASSERT_TRUE(png.Loaded());
        EXPECT_EQ(png.Width(), 540);
        EXPECT_EQ(png.Height(), 960);
        // The overview shows the lit playfield: most of the field is ground, neither black nor the
        // white of a fade, and the scene is drawn (a fade or an empty screen is one flat colour).
        std::vector<float> luminances;
        std::set<uint32_t> colours;
        for (int y = 250; y <= 700; y += 10) {
            for (int x = 130; x <= 410; x += 10) {
                const eng::Color c = png.At(static_cast<float>(x), static_cast<float>(y));
                luminances.push_back(0.3f * c.r + 0.59f * c.g + 0.11f * c.b);
                colours.insert(c.ToPackedRGBA8());
            }
        }
        std::nth_element(luminances.begin(), luminances.begin() + luminances.size() / 2, luminances.end());
        const float ground = luminances[luminances.size() / 2];
        EXPECT_GT(ground, 0.2f);
        EXPECT_LT(ground, 0.97f);
        EXPECT_GT(colours.size(), 20u);
    }
}

}  // namespace
