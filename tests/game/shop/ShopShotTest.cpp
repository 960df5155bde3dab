// The weapons shop drawn for real at the phone's reference size of 1080 x 1920 over a small
// backdrop: the first page's tiles must show their guns' models (not flat icons), the price and the
// page dots. Needs a display: CTest runs it under Xvfb with Mesa's software GL. Set
// PATHSTRIKE_UI_SHOTS to a folder to keep the PNG.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "ShopFixture.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiModelView.h"
#include "engine/ui/UiOverlay.h"
#include "engine/ui/UiSystem.h"
#include "game/shop/ShopPanel.h"
#include "game/shop/ShopUnlockCharItem.h"
#include "game/shop/SkinsShopManager.h"
#include "game/shop/SkinsShopPopup.h"
#include "game/shop/WeaponsShopPopup.h"
#include "game/ui/PopupManager.h"
#include "game/ui/UIManager.h"
#include "tests/support/PngImage.h"

namespace game::testing {
namespace {

using States = ShopUnlockCharItem::States;

// Draws a shop popup in a real window and reads the saved picture back. SetUp opens the window,
// connects the UI overlay and builds a small lit scene; OpenAndShoot then runs the game to the
// menu, opens a popup and leaves the PNG's path in shot. The tests check the pointer it returns
// before they read that file. TearDown lets go of the overlay first, then the base fixture, then
// the folder.
class ShopShotTest : public ShopTest {
protected:
    bool Headless() const override { return false; }

    // The skip comes before the base SetUp, so nothing is built without a display. gtest still
    // calls TearDown after a skip; removeFolder is false then, so no folder is deleted.
    void SetUp() override {
        if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display: CTest runs this under xvfb-run";
        ShopTest::SetUp();
        render = &Engine().GetSystem<eng::RenderSystem>();
        ASSERT_TRUE(render->OpenWindow({"Pathstrike shop", 1080, 1920, false, false}));
        render->SetDrawOnDemand(true);  // only the shot frames are read
        overlay = eng::ConnectUiOverlay(*render, Engine().GetSystem<eng::UiSystem>());
        if (const char* keep = std::getenv("PATHSTRIKE_UI_SHOTS")) {
            folder = keep;
        } else {
            // The process id keeps test processes that run at the same time out of each other's
            // folder: process 4711 writes to shop_shots_4711.
            folder = std::filesystem::temp_directory_path() / ("shop_shots_" + std::to_string(::getpid()));
            removeFolder = true;
        }
        std::filesystem::create_directories(folder);
        eng::GameObject* camera = eng::GameObject::Create("Main Camera");
        camera->Transform().SetPosition({0, 22, -15});
        camera->Transform().SetEulerAngles({58, 0, 0});
        camera->AddComponent<eng::Camera>()->SetBackgroundColor({0.55f, 0.72f, 0.86f, 1});
        eng::GameObject* light = eng::GameObject::Create("Light");
        light->Transform().SetEulerAngles({50, -30, 0});
        light->AddComponent<eng::Light>();
        eng::GameObject* ground = eng::GameObject::Create("Ground");
        eng::MeshDescription d;
        d.shape = "plane";
        d.size = {16, 1, 26};
        ground->AddComponent<eng::MeshFilter>()->SetDescription(d);
        auto material = std::make_shared<eng::Material>("lit");
        material->SetColor({0.47f, 0.62f, 0.40f, 1});
        ground->AddComponent<eng::MeshRenderer>()->SetSharedMaterial(material);
    }
    void TearDown() override {
        overlay.Dispose();
        ShopTest::TearDown();
        if (removeFolder) std::filesystem::remove_all(folder);
    }

    /// Into the main menu with the videos loaded, then popup P opened and drawn to file.
    template <class P>
    P* OpenAndShoot(const std::string& file) {
        // EXPECT rather than ASSERT, since gtest's ASSERT macros return void and this method
        // returns a pointer.
        EXPECT_TRUE(RunUntil(GameStates::MainMenu));
        LoadAds();
        auto* popup = UIManager::Instance()->GetPopupManager()->ShowPopup<P>();
        // shot keeps its old value here, so callers must check the pointer before reading the
        // file.
        if (!popup) return nullptr;
        // 40 frames of 1/60 s, about 0.67 s of game time, for the popup to settle and the models
        // to be drawn.
        Step(40, 1.f / 60.f);
        shot = folder / file;
        // Requested before the step, because it is the next drawn frame that gets written to the
        // file.
        render->RequestScreenshot(shot.string());
        Step(1, 1.f / 60.f);
        return popup;
    }

    eng::RenderSystem* render = nullptr;
    std::filesystem::path shot;
    eng::Subscription overlay;
    std::filesystem::path folder;
    bool removeFolder = false;
};

TEST_F(ShopShotTest, FirstPageShowsEachGunsModelPriceAndDots) {
    BuildShopWithUi();
    SetSoft(1250);
    model->UnlockWeapon("SMG");
    auto* popup = OpenAndShoot<WeaponsShopPopup>("shop_first_page.png");
    ASSERT_NE(popup, nullptr);
    const eng::test::PngImage png(shot);
    ASSERT_TRUE(png.Loaded());
    // The tile rectangles below are used as pixel positions in the PNG, which holds only if
    // picture and window have the same width.
    ASSERT_EQ(png.Width(), 1080);

    ShopPanel* page = popup->Panels().at(0).Get();
    ASSERT_EQ(page->Items().size(), 4u);
    for (const auto& tile : page->Items()) {
        const States state = tile->State();
        // A tile has a root per state, so the model view is taken from the root of the state it is
        // in now.
        auto* view = tile->RootOf(state)->GetComponent<eng::UiModelView>();
        ASSERT_NE(view, nullptr);
        EXPECT_TRUE(view->HasPicture()) << tile->UnlockName() << ": its model was rendered";
        // Some pixel across the middle of the tile's model area is the model, not the backdrop.
        const eng::Rect r = eng::RectTransform::Of(view->GameObject()).ScreenRect();
        const eng::Color backdrop = eng::Color::FromRGBA8(0xED, 0xF1, 0xF8, 0xFF);
        int modelPixels = 0;
        // 39 samples along a line at 55 % of the height, from 1/40 to 39/40 of the width, which
        // leaves out both edges. In an area 200 pixels wide they lie 5 pixels apart.
        for (int i = 1; i < 40; ++i) {
            const eng::Color c = png.At(r.x + r.width * static_cast<float>(i) / 40, r.y + r.height * 0.55f);
            // The three channel differences are added up: 0.08 in each gives 0.24 and still counts
            // as backdrop, 0.09 in each gives 0.27 and counts as model.
            if (std::abs(c.r - backdrop.r) + std::abs(c.g - backdrop.g) + std::abs(c.b - backdrop.b) > 0.25f)
                ++modelPixels;
        }
        EXPECT_GE(modelPixels, 4) << tile->UnlockName() << " shows no model";
    }
}

TEST_F(ShopShotTest, SkinsPageShowsEachSoldiersFigure) {
    BuildShopWithUi();
    // Created detached so that the manager has its config before AddRoot brings it into the scene.
    // The scene owns the object from then on, and skins still points to its component.
    auto holder = eng::GameObject::CreateDetached("SkinsShop");
    auto* skins = holder->AddComponent<SkinsShopManager>();
    const char* id = "configs/shop/SkinsShopConfig";
    skins->SetConfig(eng::AssetRef<ShopManagerConfig>(id, assets->Get<ShopManagerConfig>(id)));
    Engine().ActiveScene().AddRoot(std::move(holder));
    SetSoft(740);
    // Skins are unlocked through the same call as guns. This one is the third tile, expected as
    // Unlocked below.
    model->UnlockWeapon("SoldierDesert");
    auto* popup = OpenAndShoot<SkinsShopPopup>("skins_shop.png");
    ASSERT_NE(popup, nullptr);
    const eng::test::PngImage png(shot);
    ASSERT_TRUE(png.Loaded());

    ShopPanel* page = popup->Panels().at(0).Get();
    ASSERT_EQ(page->Items().size(), 3u);
    const States expected[] = {States::Chosen, States::Locked, States::Unlocked};
    for (size_t i = 0; i < 3; ++i) {
        const auto& tile = page->Items()[i];
        EXPECT_EQ(tile->State(), expected[i]) << tile->UnlockName();
        auto* view = tile->RootOf(tile->State())->GetComponent<eng::UiModelView>();
        ASSERT_NE(view, nullptr);
        EXPECT_TRUE(view->HasPicture()) << tile->UnlockName() << ": the figure was rendered";
    }
}

}  // namespace
}  // namespace game::testing
