// The screens drawn for real over a small 3D backdrop, at the phone's reference size of
// 1080 x 1920: the main menu, the settings popup, and the result after a win and after a loss.
// Each picture is checked at the pixels of a few known widgets. Needs a display: CTest runs
// these under Xvfb with Mesa's software GL. Set PATHSTRIKE_UI_SHOTS to a folder to keep the PNGs.
#include <gtest/gtest.h>

#include <unistd.h>
#include "tests/support/PngImage.h"

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "UiSceneFixture.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiOverlay.h"
#include "engine/ui/UiSystem.h"
#include "game/ui/DebugMenu.h"
#include "game/ui/PopupManager.h"
#include "game/ui/SettingsPopup.h"
#include "game/ui/UIManager.h"

namespace game::testing {
namespace {

using eng::Color;
using eng::Vector3;

using Png = eng::test::PngImage;

// Opens a real window on top of the shared UI scene fixture, brings a session to a wanted state,
// and compares pixels of a saved frame with colours read from the live widgets. The tests take
// sample points from the layout's screen rectangles and expected colours from the Image
// components, so both follow a change to the screens; the offsets from a centre or edge are fixed
// here. Shoot relies on SetUp having opened the window and chosen the folder. The result screen
// tests run the same path twice, once for a win and once for a loss.
class UiScreenshotTest : public UiSceneTest {
protected:
    bool Headless() const override { return false; }

    void SetUp() override {
        // The skip leaves SetUp before a window or folder exists, and GoogleTest then passes over
        // the test body but still calls TearDown.
        if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display: CTest runs this under xvfb-run";
        UiSceneTest::SetUp();
        render = &Engine().GetSystem<eng::RenderSystem>();
        eng::UiSystem& uiSystem = Engine().GetSystem<eng::UiSystem>();
        // The size has to stay at 1080 x 1920: MainMenu asserts it, and fixed sample points such
        // as (540, 1850) are meant for that picture.
        ASSERT_TRUE(render->OpenWindow({"Pathstrike UI", 1080, 1920, false, false}));
        render->SetDrawOnDemand(true);  // only the shot frames are read
        overlay = eng::ConnectUiOverlay(*render, uiSystem);
        // A folder named by the variable is kept, because removeFolder stays false on this branch.
        if (const char* keep = std::getenv("PATHSTRIKE_UI_SHOTS")) {
            folder = keep;
        } else {
            // The process id keeps test processes that run at the same time out of each other's
            // folder, for example ui_shots_4242 and ui_shots_4243.
            folder = std::filesystem::temp_directory_path() / ("ui_shots_" + std::to_string(::getpid()));
            removeFolder = true;
        }
        std::filesystem::create_directories(folder);
        BuildBackdrop();
    }
    void TearDown() override {
        // The link between renderer and UI is released first, before the base fixture takes down
        // what its own SetUp made.
        overlay.Dispose();
        UiSceneTest::TearDown();
        if (removeFolder) std::filesystem::remove_all(folder);
    }

    /// The playfield the menus sit over: sky, ground, a few walls and the soldier.
    void BuildBackdrop() {
        eng::GameObject* camera = eng::GameObject::Create("Main Camera");
        camera->Transform().SetPosition({0, 22, -15});
        camera->Transform().SetEulerAngles({58, 0, 0});
        auto* cam = camera->AddComponent<eng::Camera>();
        cam->SetFieldOfView(50);
        // A blue of 0.86 lies well above the 0.45 limit that the popup and game screen tests use
        // for a darkened pixel, so bare sky cannot pass as dimmed.
        cam->SetBackgroundColor({0.55f, 0.72f, 0.86f, 1});
        eng::GameObject* light = eng::GameObject::Create("Light");
        light->Transform().SetEulerAngles({50, -30, 0});
        light->AddComponent<eng::Light>();
        Shape("Ground", "plane", {16, 1, 26}, {0, 0, 0}, {0.47f, 0.62f, 0.40f, 1});
        // From here on, y is half the height, which stands the shape on the ground at y = 0: this
        // wall is 1.2 high and sits at 0.6, the soldier is 1.8 high and sits at 0.9.
        Shape("WallA", "box", {6, 1.2f, 0.8f}, {-3, 0.6f, 2}, {0.72f, 0.66f, 0.58f, 1});
        Shape("WallB", "box", {0.8f, 1.2f, 5}, {3.5f, 0.6f, -1}, {0.72f, 0.66f, 0.58f, 1});
        Shape("Crate", "box", {1, 1, 1}, {1.5f, 0.5f, 4}, {0.80f, 0.55f, 0.25f, 1});
        Shape("Soldier", "capsule", {0.7f, 1.8f, 0.7f}, {-1, 0.9f, -4}, {0.25f, 0.45f, 0.85f, 1});
        Shape("Finish", "cylinder", {1.6f, 0.1f, 1.6f}, {2, 0.05f, 8}, {0.96f, 0.65f, 0.14f, 1});
    }
    static void Shape(const char* name, const char* mesh, Vector3 size, Vector3 position,
                      const Color& color) {
        eng::GameObject* go = eng::GameObject::Create(name);
        go->Transform().SetPosition(position);
        eng::MeshDescription d;
        d.shape = mesh;
        d.size = size;
        go->AddComponent<eng::MeshFilter>()->SetDescription(d);
        // A new material for each shape, since a shared one would give them all the colour set
        // last.
        auto material = std::make_shared<eng::Material>("lit");
        material->SetColor(color);
        go->AddComponent<eng::MeshRenderer>()->SetSharedMaterial(material);
    }

    /// Lets tweens and fades settle, then writes the next frame and reads it back.
    Png Shoot(const std::string& name, int settleFrames = 40) {
        // The default of 40 frames at 1/60 s gives animations about 0.67 s to finish.
        Step(settleFrames, 1.f / 60.f);
        const auto path = folder / name;
        // The request comes before the step because the frame drawn by that step is the one
        // written. Reading the file any earlier would find no picture.
        render->RequestScreenshot(path.string());
        Step(1, 1.f / 60.f);
        return Png(path);
    }
    /// The centre of a UI element in window pixels.
    eng::Vector2 Centre(const std::string& path) {
        eng::GameObject* object = ui->Find(path);
        // EXPECT is used because a GoogleTest ASSERT cannot return from a function that yields a
        // value. A missing element is recorded as a failure and the default vector goes back to
        // the caller.
        EXPECT_NE(object, nullptr) << path;
        if (!object) return {};
        const eng::Rect r = eng::RectTransform::Of(*object).ScreenRect();
        return {r.x + r.width / 2, r.y + r.height / 2};
    }
    /// The authored colour of the element's image.
    Color ImageColour(eng::GameObject& root, const std::string& path) {
        eng::GameObject* object = root.Find(path);
        EXPECT_NE(object, nullptr) << path;
        const eng::Image* image = object ? object->GetComponent<eng::Image>() : nullptr;
        return image ? image->GetColor() : Color{};
    }
    // Compares red, green and blue and leaves alpha out. The default tolerance is six steps of an
    // 8-bit channel, about 0.024, which absorbs rounding in the saved picture.
    static void ExpectNear(const Color& actual, const Color& expected, const std::string& what,
                           float tolerance = 6.f / 255) {
        EXPECT_NEAR(actual.r, expected.r, tolerance) << what;
        EXPECT_NEAR(actual.g, expected.g, tolerance) << what;
        EXPECT_NEAR(actual.b, expected.b, tolerance) << what;
    }

    eng::RenderSystem* render = nullptr;
    eng::Subscription overlay;
    std::filesystem::path folder;
    // Stays false until SetUp has made up its own temporary folder, so TearDown deletes nothing
    // after a skip or when the caller named the folder.
    bool removeFolder = false;
};

TEST_F(UiScreenshotTest, MainMenu) {
    BuildSessionWithUi();
    ASSERT_TRUE(RunUntil(GameStates::MainMenu));
    const Png png = Shoot("main_menu.png");
    // Asserted before any sampling, since the positions below mean nothing without a picture of
    // the expected size.
    ASSERT_TRUE(png.Loaded());
    ASSERT_EQ(png.Width(), 1080);
    ASSERT_EQ(png.Height(), 1920);
    const std::string root = "Canvas/MainMenuScreen/Root/";
    // Beside the icon and the label, the play button's face shows its own green.
    const eng::Vector2 play = Centre(root + "PlayButton");
    ExpectNear(png.At(play.x + 270, play.y), ImageColour(*ui, root + "PlayButton/Face"), "play button");
    const eng::Vector2 gear = Centre(root + "SettingsButton");
    ExpectNear(png.At(gear.x + 60, gear.y - 10), ImageColour(*ui, root + "SettingsButton/Face"),
               "settings button");
    // The view is uncovered: the fade is clear.
    EXPECT_GT(png.At(540, 1000).b, 0.3f);
}

TEST_F(UiScreenshotTest, SettingsPopup) {
    BuildSessionWithUi();
    ASSERT_TRUE(RunUntil(GameStates::MainMenu));
    Step(30);
    // The popup is opened through the menu's own button, so the button's wiring is covered as well
    // as the look.
    Tap(*ui->Find("Canvas/MainMenuScreen/Root/SettingsButton")->GetComponent<eng::Button>());
    PopupBase* popup = UIManager::Instance()->GetPopupManager()->GetOpenedPopup();
    // One assertion covers two failures: dynamic_cast gives null both when no popup is open and
    // when the open one is of another type.
    ASSERT_NE(dynamic_cast<SettingsPopup*>(popup), nullptr);
    // The parameter is worded the other way round: true means vibration is off, so the vibration
    // row shows Off while the sound row still shows On. It is set after the popup opened, so the
    // open popup has to follow the change.
    model->SetBoolParam(GameParams::VibrationDisabled, true);  // one switch off, to show both looks
    const Png png = Shoot("settings_popup.png");
    ASSERT_TRUE(png.Loaded());
    eng::GameObject& p = popup->GameObject();
    const eng::Rect panel = eng::RectTransform::Of(*p.Find("Visual/Panel")).ScreenRect();
    ExpectNear(png.At(panel.x + 30, panel.y + panel.height / 2), ImageColour(p, "Visual/Panel"), "panel");
    const eng::Rect on = eng::RectTransform::Of(*p.Find("Visual/Panel/SoundRow/On")).ScreenRect();
    ExpectNear(png.At(on.x + 20, on.y + on.height / 2), ImageColour(p, "Visual/Panel/SoundRow/On"),
               "sound on");
    const eng::Rect off = eng::RectTransform::Of(*p.Find("Visual/Panel/VibrationRow/Off")).ScreenRect();
    ExpectNear(png.At(off.x + off.width - 20, off.y + off.height / 2),
               ImageColour(p, "Visual/Panel/VibrationRow/Off"), "vibration off");
    // The menu behind is dimmed: far darker than the sky it covers.
    EXPECT_LT(png.At(540, 1850).b, 0.45f);
}

TEST_F(UiScreenshotTest, GameScreen) {
    BuildSessionWithUi();
    ASSERT_TRUE(PlayToDraw());
    // The test reports the drawing as complete itself, and the loop below then waits for the play
    // clock.
    manager->OnDrawComplete();
    // Steps of 0.1 s reach three seconds after about 30 rounds. The limit of 1000 ends the loop if
    // the clock never moves, and the text check at the end then fails.
    for (int i = 0; i < 1000 && manager->PlayTime().Value() < 3; ++i)
        Step(1, 0.1f);
    // Two settling frames and the shot add 0.05 s, so a clock that stopped between 3.0 and 3.1
    // still reads 0:03.
    const Png png = Shoot("game_screen.png", 2);
    ASSERT_TRUE(png.Loaded());
    const std::string pill = "Canvas/GameScreen/Root/TimePill";
    const eng::Rect r = eng::RectTransform::Of(*ui->Find(pill)).ScreenRect();
    // The pill's face is translucent over the view; it reads darker than the sky beside it.
    EXPECT_LT(png.At(r.x + 30, r.y + r.height / 2).b, 0.45f);
    EXPECT_EQ(ui->Find(pill + "/Value")->GetComponent<eng::Text>()->GetText(), "0:03");
}

TEST_F(UiScreenshotTest, DebugPanel) {
    BuildSessionWithUi();
    ASSERT_TRUE(RunUntil(GameStates::MainMenu));
    Ui<DebugMenu>("DebugMenu")->ShowPanel();
    const Png png = Shoot("debug_panel.png", 5);
    ASSERT_TRUE(png.Loaded());
    const std::string entry = "DebugMenu/View/Panel/Content/Entries/Win stage";
    const eng::Rect r = eng::RectTransform::Of(*ui->Find(entry)).ScreenRect();
    ExpectNear(png.At(r.x + 20, r.y + r.height / 2), ImageColour(*ui, entry), "button entry");
}

class UiResultShotTest : public UiScreenshotTest, public ::testing::WithParamInterface<bool> {};

TEST_P(UiResultShotTest, ResultScreen) {
    const bool win = GetParam();
    // Set before the session is built, so that the session runs with it from the start.
    config.AutoRestartOnFail = false;  // keep the loss on screen
    BuildSessionWithUi();
    ASSERT_TRUE(PlayToResult(win));
    const Png png = Shoot(win ? "result_win.png" : "result_loss.png");
    ASSERT_TRUE(png.Loaded());
    const std::string root = "Canvas/ResultScreen/Root/";
    const std::string button = win ? "Win/ContinueButton" : "Lose/RestartButton";
    const eng::Vector2 go = Centre(root + button);
    ExpectNear(png.At(go.x + 280, go.y), ImageColour(*ui, root + button + "/Face"), "continue or restart");
    if (win) {
        const eng::Vector2 star = Centre(root + "Win/StarMiddle");
        ExpectNear(png.At(star.x, star.y), ImageColour(*ui, root + "Win/StarMiddle"), "star");
    } else {
        const eng::Vector2 badge = Centre(root + "Lose/Badge");
        // Sampled 120 pixels off the centre, unlike the star, which is sampled at its very centre.
        ExpectNear(png.At(badge.x, badge.y + 120), ImageColour(*ui, root + "Lose/Badge"), "badge");
    }
}

// The lambda turns the parameter into a readable suffix: true runs as
// Outcome/UiResultShotTest.ResultScreen/Win and false as the same name ending in Loss.
INSTANTIATE_TEST_SUITE_P(Outcome, UiResultShotTest, ::testing::Values(true, false),
                         [](const auto& info) { return info.param ? "Win" : "Loss"; });

}  // namespace
}  // namespace game::testing
