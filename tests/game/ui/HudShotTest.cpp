// A level of the shipped game scene in play, drawn for real at 1080 x 1920: coins of a pickup
// fly to the wallet counter, the goal counter, the level number, the weapon panel and the pointer
// of an off-screen goal show. Needs a display: CTest
// runs it under Xvfb with Mesa's software GL. Set PATHSTRIKE_UI_SHOTS to a folder to keep the PNG.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "UiSceneFixture.h"
#include "engine/assets/SceneManager.h"
#include "engine/render/RenderSystem.h"
#include "engine/services/Services.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiOverlay.h"
#include "engine/ui/UiSystem.h"
#include "game/actors/Player.h"
#include "game/combat/targets/Target.h"
#include "game/combat/targets/TargetPointer.h"
#include "game/input/MovingPointsController.h"
#include "game/ui/CurrencyCounter.h"
#include "game/ui/TargetsUI.h"
#include "tests/support/PngImage.h"

namespace game::testing {
namespace {

class HudShotTest : public UiSceneTest {
protected:
    bool Headless() const override { return false; }
    void SetUp() override {
        if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display: CTest runs this under xvfb-run";
        UiSceneTest::SetUp();
        render = &Engine().GetSystem<eng::RenderSystem>();
        ASSERT_TRUE(render->OpenWindow({"Pathstrike HUD", 1080, 1920, false, false}));
        render->SetDrawOnDemand(true);  // only the shot frames are read
        overlay = eng::ConnectUiOverlay(*render, Engine().GetSystem<eng::UiSystem>());
        const char* keep = std::getenv("PATHSTRIKE_UI_SHOTS");
        folder = keep ? std::filesystem::path(keep)
                      : std::filesystem::temp_directory_path() / ("hud_shots_" + std::to_string(::getpid()));
        removeFolder = keep == nullptr;
        std::filesystem::create_directories(folder);
    }
    void TearDown() override {
        overlay.Dispose();
        UiSceneTest::TearDown();
        if (removeFolder) std::filesystem::remove_all(folder);
    }

    eng::RenderSystem* render = nullptr;
    eng::Subscription overlay;
    std::filesystem::path folder;
    bool removeFolder = false;
};

TEST_F(HudShotTest, CoinsFlyToTheWalletMidPlay) {
    ASSERT_TRUE(LoadGameScene());
    model->SetIntParam(GameParams::GameProgress, 1);  // past the tutorial: a level with a goal
    ASSERT_TRUE(RunUntil(GameStates::MainMenu, 600, 1.f / 60.f));
    model->SetIntParam(GameParams::SoftCount, 340);
    manager->StartPlay();
    ASSERT_TRUE(RunUntil(GameStates::Draw, 600, 1.f / 60.f));
    manager->OnDrawComplete();
    ASSERT_TRUE(RunUntil(GameStates::Game, 60, 1.f / 60.f));
    // A goal out of view beside the playfield; its pointer shows after five seconds of play.
    Player* soldier = manager->CurrentPlayer().Value().Get();
    ASSERT_NE(soldier, nullptr);
    auto goalObject = eng::GameObject::CreateDetached("GoalCrate");
    goalObject->Transform().SetPosition(soldier->Transform().Position() + eng::Vector3(-30, 0, 14));
    auto* goal = goalObject->AddComponent<Target>();
    SetField(*goal, "_id", std::string("Goal"));
    Engine().ActiveScene().AddRoot(std::move(goalObject));
    for (int i = 0; i < 2000 && manager->PlayTime().Value() < 5; ++i)
        Step(1, 0.1f);
    Step(2, 1.f / 60.f);
    Player* player = manager->CurrentPlayer().Value().Get();
    ASSERT_NE(player, nullptr);
    manager->CollectCurrency(60, player->Transform().Position() + eng::Vector3(1.5f, 1, 2),
                             CurrencyType::Soft, true);
    auto* points = manager->GetMovingPointsController();
    ASSERT_NE(points, nullptr);
    EXPECT_GT(points->MovingPointsCount(), 3u);
    Step(48, 1.f / 60.f);  // past the burst: the coins are on their way to the wallet
    const auto path = folder / "level_coins_flying.png";
    render->RequestScreenshot(path.string());
    Step(1, 1.f / 60.f);
    const eng::test::PngImage png(path);
    ASSERT_TRUE(png.Loaded());
    EXPECT_GT(points->MovingPointsCount(), 0u) << "the shot shows coins in flight";
    // The icons head for the shown wallet counter of the game screen.
    eng::GameObject* wallet = ui ? nullptr : eng::Engine::Current()->ActiveScene().Find("UI");
    ASSERT_NE(wallet, nullptr);
    auto* counter = wallet->Find("Canvas/GameScreen/Root/SoftCounter")->GetComponent<CurrencyCounter>();
    ASSERT_TRUE(counter->IsVisible());
    EXPECT_FLOAT_EQ(points->LastDestination().x, counter->GetWorldPos().x);
    EXPECT_TRUE(wallet->Find("Canvas/GameScreen/Root/Goals/Reach/Pill")->ActiveInHierarchy())
        << "the goal counter";
    auto* pointers = wallet->Find("Canvas/GameScreen/Root/Targets")->GetComponent<TargetsUI>();
    ASSERT_NE(pointers->PointerOf(goal), nullptr);
    EXPECT_TRUE(pointers->PointerOf(goal)->GameObject().ActiveSelf()) << "the goal's pointer at the edge";
    EXPECT_EQ(wallet->Find("Canvas/GameScreen/Root/ProgressPill/Value")->GetComponent<eng::Text>()->GetText(),
              "2");
    Step(120, 1.f / 60.f);
    EXPECT_EQ(points->MovingPointsCount(), 0u);
    EXPECT_EQ(model->GetIntParam(GameParams::SoftCount).Value(), 400);
}

}  // namespace
}  // namespace game::testing
