// The real game scene, played headless on screens of three shapes (a tall phone, the 9:16
// window, a landscape desktop window) up to the drawing phase of the largest level: the still
// overview must show the whole playfield, with the soldier and the finish clear of every piece
// of HUD on the screen. Then play starts and the view follows the soldier.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "game/actors/Player.h"
#include "game/camera/CameraController.h"
#include "game/core/GameManager.h"
#include "game/world/Chunk.h"
#include "game/world/FinishPoint.h"
#include "tests/game/camera/GameSceneRun.h"

namespace game::testing {
namespace {

using eng::Vector3;

struct ScreenCase {
    const char* name;
    eng::Vector2Int size;
};

void PrintTo(const ScreenCase& c, std::ostream* os) {
    *os << c.name;
}

// HUD that covers the view while drawing (names under the UI tree).
const std::vector<std::string> kHud = {"GameScreen/Root/ProgressPill", "GameScreen/Root/TimePill",
                                       "DrawScreen/Root/HintPill", "DrawScreen/Root/MenuButton"};

class OverviewFramingTest : public ::testing::TestWithParam<ScreenCase> {
protected:
    void SetUp() override { ASSERT_TRUE(run.Start("Level_5", GetParam().size, false)); }

    /// A world point on screen in pixels, inside the screen and clear of the HUD.
    void ExpectClear(const eng::Camera& camera, const Vector3& world, const std::string& what) {
        const Vector3 p = camera.WorldToScreenPoint(world);
        const eng::Vector2Int screen = GetParam().size;
        EXPECT_GT(p.z, 0) << what;
        EXPECT_TRUE(p.x > 0 && p.x < screen.x && p.y > 0 && p.y < screen.y)
            << what << " at " << p.x << ", " << p.y << " is off the screen";
        for (const std::string& hud : kHud) {
            const eng::Rect r = run.UiRect(hud);
            EXPECT_GT(r.width * r.height, 0) << hud << " is not on the screen";
            const bool inside = p.x >= r.x && p.x <= r.x + r.width && p.y >= r.y && p.y <= r.y + r.height;
            EXPECT_FALSE(inside) << what << " at " << p.x << ", " << p.y << " is under " << hud;
        }
    }

    GameSceneRun run;
};

TEST_P(OverviewFramingTest, TheDrawingOverviewShowsTheFieldWithStartAndFinishClearOfTheHud) {
    ASSERT_TRUE(run.RunUntil(GameStates::MainMenu));
    GameManager* manager = GameManager::Instance();
    manager->StartPlay();
    ASSERT_TRUE(run.RunUntil(GameStates::Draw));
    run.Step(30);  // the fades settle; time stands still
    CameraController* controller = CameraController::Instance();
    ASSERT_NE(controller, nullptr);
    const eng::Camera* camera = controller->GetCamera();
    ASSERT_NE(camera, nullptr);
    const eng::Ref<Chunk> chunk = manager->CurrentChunk().Value();
    ASSERT_NE(chunk, nullptr);
    ASSERT_NE(chunk->GetFinishPoint(), nullptr);
    const eng::Ref<Player> player = manager->CurrentPlayer().Value();
    ASSERT_TRUE(player);

    // The soldier from his feet to his head, the finish pad and a man's height over it.
    const Vector3 start = player->Transform().Position();
    const Vector3 finish = chunk->GetFinishPoint()->Transform().Position();
    for (const float up : {0.f, 1.8f}) {
        ExpectClear(*camera, start + Vector3{0, up, 0}, "the soldier");
        ExpectClear(*camera, finish + Vector3{0, up, 0}, "the finish");
    }
    // Every corner of the ground is on the screen.
    const eng::Vector2 size = chunk->Size();
    for (const float sx : {-0.5f, 0.5f}) {
        for (const float sz : {-0.5f, 0.5f}) {
            const Vector3 p = camera->WorldToViewportPoint(chunk->Transform().Position() +
                                                           Vector3{sx * size.x, 0, sz * size.y});
            EXPECT_TRUE(p.x > 0 && p.x < 1 && p.y > 0 && p.y < 1) << "corner " << sx << ", " << sz;
        }
    }

    // Play: after the blend the view follows the soldier, who stays on the screen's middle column.
    manager->OnDrawComplete();
    run.Step(180);
    const Vector3 onScreen = camera->WorldToViewportPoint(player->Transform().Position());
    EXPECT_NEAR(onScreen.x, 0.5f, 0.15f);
    EXPECT_GT(onScreen.y, 0.2f);
    EXPECT_LT(onScreen.y, 0.6f);
}

INSTANTIATE_TEST_SUITE_P(Screens, OverviewFramingTest,
                         ::testing::Values(ScreenCase{"TallPhone", {442, 960}},
                                           ScreenCase{"Window9By16", {540, 960}},
                                           ScreenCase{"Landscape", {960, 540}}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace game::testing
