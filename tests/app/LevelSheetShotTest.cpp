// --level-sheet DIR: the drawing overview of every shipped level as a picture, named after the
// level, written by the real game in a real window (CTest runs it under Xvfb).
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>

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
        // The overview shows the playfield, not a fade or an empty sky: the middle of the picture
        // is the lit ground, neither black nor the white of a fade.
        const eng::Color middle = png.At(270, 480);
        const float luminance = 0.3f * middle.r + 0.59f * middle.g + 0.11f * middle.b;
        EXPECT_GT(luminance, 0.2f);
        EXPECT_LT(luminance, 0.97f);
    }
}

}  // namespace
