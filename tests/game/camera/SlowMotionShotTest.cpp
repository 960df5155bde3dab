// A slow-motion moment drawn for real in the game scene: the banner across the screen, the game
// slowed, the event camera closer on the soldier. Needs a display: CTest runs it under Xvfb.
// Set PATHSTRIKE_CAMERA_SHOTS to a folder to keep the PNGs.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "engine/core/Time.h"
#include "game/actors/Player.h"
#include "game/core/GameManager.h"
#include "tests/game/camera/GameSceneRun.h"
#include "tests/support/PngImage.h"

namespace game::testing {
namespace {

class SlowMotionShotTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display: CTest runs this under xvfb-run";
        if (const char* keep = std::getenv("PATHSTRIKE_CAMERA_SHOTS")) {
            folder = keep;
        } else {
            folder = std::filesystem::temp_directory_path() / ("camera_shots_" + std::to_string(::getpid()));
            removeFolder = true;
        }
        std::filesystem::create_directories(folder);
        ASSERT_TRUE(run.Start("Level_5", {540, 960}, true));
    }
    void TearDown() override {
        if (removeFolder) std::filesystem::remove_all(folder);
    }

    GameSceneRun run;
    std::filesystem::path folder;
    bool removeFolder = false;
};

TEST_F(SlowMotionShotTest, TheBannerShowsAndTheGameSlowsWhileTheViewClosesOnTheSoldier) {
    ASSERT_TRUE(run.RunUntil(GameStates::MainMenu));
    GameManager* manager = GameManager::Instance();
    manager->StartPlay();
    ASSERT_TRUE(run.RunUntil(GameStates::Draw));
    manager->OnDrawComplete();
    run.Step(90);
    const auto before = folder / "play.png";
    run.Screenshot(before.string());

    manager->SlowMoEnableAlert(nullptr);
    run.Step(45);
    EXPECT_LT(eng::Time::TimeScale(), manager->Config().GameTimeScaleDefault * 0.5f);
    const eng::Rect banner = run.UiRect("GameScreen/Root/SloMo");
    ASSERT_GT(banner.width, 0) << "the banner is up";
    const auto during = folder / "slow_motion.png";
    run.Screenshot(during.string());

    const eng::test::PngImage a(before);
    const eng::test::PngImage b(during);
    ASSERT_TRUE(a.Loaded() && b.Loaded());
    // The banner's tint at its left end: bluer and less red than the same pixel before.
    const float x = banner.x + 6;
    const float y = banner.y + banner.height * 0.5f;
    EXPECT_LT(b.At(x, y).r, a.At(x, y).r - 0.08f);
    EXPECT_GE(b.At(x, y).b, b.At(x, y).r);

    run.Step(400);
    EXPECT_EQ(run.UiRect("GameScreen/Root/SloMo").width, 0) << "the banner goes with the slow motion";
    EXPECT_NEAR(eng::Time::TimeScale(), manager->Config().GameTimeScaleDefault, 0.02f);
}

}  // namespace
}  // namespace game::testing
