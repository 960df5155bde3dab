// The characters drawn for real at phone size: the soldier mid-stride, an armed
// enemy in its shooting pose under its health bar, and a ragdoll lying across
// the ground after a hit with its painted marks. Each picture is checked where
// the body must be. Needs a display: CTest runs these under Xvfb with Mesa's
// software GL. Set PATHSTRIKE_ACTOR_SHOTS to a folder to keep the PNGs.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "CharacterFixture.h"
#include "engine/anim/AimRig.h"
#include "engine/anim/Animator.h"
#include "engine/assets/Instantiate.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiOverlay.h"
#include "engine/ui/UiSystem.h"
#include "game/actors/healthbar/HealthBar.h"
#include "game/actors/healthbar/HealthBarController.h"
#include "game/actors/ragdoll/ActorRagdoll.h"
#include "game/actors/visual/ActorVisualBase.h"
#include "game/actors/visual/ActorVisualControllerBase.h"
#include "game/core/GameModel.h"
#include "game/world/VertexPainter.h"
#include "tests/support/PngImage.h"
#include "tests/support/SetField.h"

namespace game::testing {
namespace {

using eng::Color;
using eng::Vector3;
using Png = eng::test::PngImage;

// Adds a window, a light, a visible ground and a screenshot folder to the character world. Tests
// pose a scene, call Shoot and count body pixels in the picture.
class CharacterScreenshotTest : public CharacterFixture {
protected:
    // Read by the base SetUp when it creates the engine options, so it must be answered before a
    // window can be opened.
    bool Headless() const override { return false; }

    void SetUp() override {
        // The skip leaves SetUp before an engine exists. TearDown still runs, with an empty
        // overlay and removeFolder false.
        if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display: CTest runs this under xvfb-run";
        CharacterFixture::SetUp();
        render = &engine->GetSystem<eng::RenderSystem>();
        // The pixel bands given to BodyPixels are written for this 540 by 960 size, so changing it
        // means changing them too.
        ASSERT_TRUE(render->OpenWindow({"Pathstrike characters", 540, 960, false, false}));
        render->SetDrawOnDemand(true);  // only the shot frames are read
        overlay = eng::ConnectUiOverlay(*render, engine->GetSystem<eng::UiSystem>());
        eng::Input::System()->SetVirtualScreen({540, 960});
        if (const char* keep = std::getenv("PATHSTRIKE_ACTOR_SHOTS")) {
            folder = keep;
        } else {
            // The process id keeps test processes running at the same time out of each other's
            // folder. Only this temporary folder is removed later; one named by the variable is
            // kept.
            folder = std::filesystem::temp_directory_path() / ("actor_shots_" + std::to_string(::getpid()));
            removeFolder = true;
        }
        std::filesystem::create_directories(folder);
        eng::GameObject* light = eng::GameObject::Create("Light");
        light->Transform().SetEulerAngles({50, -30, 0});
        light->AddComponent<eng::Light>()->SetIntensity(0.85f);
        // The base class's ground has a collider but nothing to draw. This plane is the visible
        // part and stays at the default height of 0, level with the slab's top.
        eng::GameObject* ground = eng::GameObject::Create("GroundLook");
        eng::MeshDescription plane;
        plane.shape = "plane";
        plane.size = {30, 1, 30};
        ground->AddComponent<eng::MeshFilter>()->SetDescription(plane);
        auto material = std::make_shared<eng::Material>("lit");
        // A light, nearly neutral grey, which BodyPixels relies on to tell the ground from a body.
        material->SetColor({0.86f, 0.87f, 0.84f, 1});
        ground->AddComponent<eng::MeshRenderer>()->SetSharedMaterial(material);
    }
    void TearDown() override {
        // The overlay joins the render and UI systems, so it is let go before the base class
        // destroys the engine that holds them.
        overlay.Dispose();
        CharacterFixture::TearDown();
        if (removeFolder) std::filesystem::remove_all(folder);
    }

    /// A camera at the height of the whole-playfield view's angle, close enough for one character.
    eng::Camera* CameraAt(const Vector3& position, const Vector3& euler, float fov = 40) {
        eng::GameObject* object = eng::GameObject::Create("Main Camera");
        object->Transform().SetPosition(position);
        object->Transform().SetEulerAngles(euler);
        auto* camera = object->AddComponent<eng::Camera>();
        camera->SetFieldOfView(fov);
        camera->SetMain(true);
        // Must stay within the sky test of BodyPixels: blue 0.86 is above 0.7 and above red plus
        // 0.2, which is 0.75.
        camera->SetBackgroundColor({0.55f, 0.72f, 0.86f, 1});
        return camera;
    }
    // The request is served by the frame stepped here, so the file can be read straight
    // afterwards. That frame also moves the scene on by 1/60 s.
    Png Shoot(const std::string& name) {
        const auto path = folder / name;
        render->RequestScreenshot(path.string());
        Step(1, 1.f / 60.f);
        return Png(path);
    }
    static ActorVisualBase* VisualOf(Actor& actor) {
        return actor.VisualController()->Visual().Value().Get();
    }
    /// How many pixels of a column band differ clearly from the ground and sky colours.
    static int BodyPixels(const Png& png, int x0, int x1, int y0, int y1) {
        // Only every second pixel is looked at in each direction, so the result is about a quarter
        // of the real area. A band of 240 by 550 gives 33,000 samples, and the limit of 400 used
        // for it is a little over one percent.
        int count = 0;
        for (int y = y0; y < y1; y += 2) {
            for (int x = x0; x < x1; x += 2) {
                const Color c = png.At(static_cast<float>(x), static_cast<float>(y));
                // Ground is bright with red and blue close together; the plane's own colour
                // differs by 0.02 there. Shaded or strongly coloured ground would count as body.
                const bool ground = c.r > 0.6f && c.g > 0.6f && c.b > 0.55f && std::abs(c.r - c.b) < 0.12f;
                const bool sky = c.b > c.r + 0.2f && c.b > 0.7f;
                if (!ground && !sky) ++count;
            }
        }
        return count;
    }

    // Borrowed from the engine, and null when the test was skipped.
    eng::RenderSystem* render = nullptr;
    eng::Subscription overlay;
    std::filesystem::path folder;
    bool removeFolder = false;
};

// Moves the soldier by hand while the animator plays, and stops at a frame where the boots are far
// apart.
TEST_F(CharacterScreenshotTest, SoldierMidStride) {
    CameraAt({0, 3.6f, -6.4f}, {22, 0, 0}, 38);
    Actor* soldier = Spawn("templates/player/Player", {-0.7f, 0, 0});
    ASSERT_NE(soldier, nullptr);
    soldier->Transform().SetEulerAngles({0, 90, 0});  // walking to the right, seen from the side
    soldier->SetMovingState(MovingStates::Moving);
    ActorVisualBase* visual = VisualOf(*soldier);
    eng::Transform* legL = visual->Transform().Find("Bob/Hips/LegL/Boot");
    eng::Transform* legR = visual->Transform().Find("Bob/Hips/LegR/Boot");
    ASSERT_TRUE(legL && legR);
    float widest = 0;
    for (int i = 0; i < 200; ++i) {
        // 0.015 per frame at 60 frames a second is 0.9 units a second. The earliest stop is after
        // 42 moves, near x = -0.07, which is about the middle of the picture.
        soldier->Transform().SetPosition(soldier->Transform().Position() + Vector3(0.015f, 0, 0));
        Step(1, 1.f / 60.f);
        const float apart = std::abs(legL->Position().x - legR->Position().x);
        // Stop at a wide stride, so the picture shows the legs apart.
        if (i > 40 && apart > 0.75f * widest && apart > 0.5f) break;
        // Updated after the test above, so a stride is compared with the widest one seen before
        // it. The first 41 frames only measure.
        widest = std::max(widest, apart);
    }
    // Also catches a loop that ran through all 200 frames without finding a wide stride.
    EXPECT_GT(std::abs(legL->Position().x - legR->Position().x), 0.5f) << "the feet are apart mid-stride";
    const Png png = Shoot("soldier_mid_stride.png");
    ASSERT_TRUE(png.Loaded());
    EXPECT_GT(BodyPixels(png, 150, 390, 250, 800), 400) << "the soldier fills the middle of the picture";
}

TEST_F(CharacterScreenshotTest, EnemyShootingUnderItsHealthBar) {
    CameraAt({0, 4.0f, -5.5f}, {28, 0, 0}, 40);
    eng::GameObject* canvas = eng::GameObject::Create("Canvas");
    canvas->AddComponent<eng::RectTransform>();
    canvas->AddComponent<eng::Canvas>();
    auto* scaler = canvas->AddComponent<eng::CanvasScaler>();
    // The same shape as the 540 by 960 window at twice its size.
    eng::test::SetField(*scaler, "referenceResolution", eng::Vector2(1080, 1920));
    eng::GameObject* barsTemplate = assets->GetTemplate("templates/ui/HealthBars");
    ASSERT_NE(barsTemplate, nullptr);
    eng::GameObject* bars = eng::Instantiate(*barsTemplate, &canvas->Transform());
    auto* controller = bars->GetComponent<HealthBarController>();
    ASSERT_NE(controller, nullptr);

    Actor* enemy = Spawn("templates/enemies/EnemyRifleman", {0, 0, 0.5f});
    ASSERT_NE(enemy, nullptr);
    enemy->Transform().SetEulerAngles({0, 200, 0});  // aiming past the camera's left
    ActorVisualBase* visual = VisualOf(*enemy);
    // The animator state and the rig weight are set directly, so the pose does not wait for an
    // attack to begin.
    visual->Animator()->SetInteger("AttackingState", 2);
    visual->Rig()->SetWeight(1);
    // The bar is asked for before the damage, so the controller already knows the enemy when its
    // health changes.
    controller->OnActorAdded(enemy);
    enemy->MakeDamage(11, enemy->Transform().Position() + Vector3(0, 1.2f, 0), Vector3::Forward());
    // Half a second for the pose and the bar to settle before the picture.
    Step(30, 1.f / 60.f);
    HealthBar* bar = controller->BarOf(enemy);
    ASSERT_NE(bar, nullptr);
    EXPECT_TRUE(bar->GameObject().ActiveInHierarchy());
    const Png png = Shoot("enemy_shooting_health_bar.png");
    ASSERT_TRUE(png.Loaded());
    EXPECT_GT(BodyPixels(png, 150, 390, 300, 800), 400) << "the enemy fills the middle of the picture";
    eng::Transform* arm = visual->Transform().Find("Bob/Hips/Chest/ArmR");
    // The arm runs along its local down axis. A dot product above 0.7 keeps it within about 45
    // degrees of the enemy's forward.
    EXPECT_GT(Vector3::Dot(arm->TransformDirection(Vector3::Down()), enemy->Transform().Forward()), 0.7f)
        << "the shooting arm points where the enemy faces";
}

// Paints the standing body, kills and pushes it, then moves the camera to wherever it lands before
// taking the picture.
TEST_F(CharacterScreenshotTest, RagdollAcrossTheGroundWithPaintedMarks) {
    eng::Camera* camera = CameraAt({0, 4.2f, -4.2f}, {42, 0, 0}, 40);
    Actor* enemy = Spawn("templates/enemies/EnemyRifleman", {0, 0, 0.8f});
    ASSERT_NE(enemy, nullptr);
    ActorVisualBase* visual = VisualOf(*enemy);
    Step(5, 1.f / 60.f);
    VertexPainter* painter = visual->Painter();
    // The six marks climb in a diagonal across the chest, from (-0.3, -0.3) to (0.2, 0.3) around
    // the ragdoll point, and sit 0.15 towards the camera's side.
    for (int i = 0; i < 6; ++i)
        painter->PaintAt(visual->RagdollPoint().Position() +
                         Vector3(0.1f * (i - 3), 0.12f * i - 0.3f, -0.15f));
    enemy->MakeDamage(1000, visual->RagdollPoint().Position(), Vector3::Right());
    // Pushes the second body of the ragdoll, so the list must hold at least two. The push follows
    // the lethal hit because it is meant for a body already in ragdoll.
    visual->ActorRagdoll()->PushRagdoll(visual->RagdollPoint().Position(), Vector3(1, 0, 0.3f).Normalized(),
                                        1.5f, visual->ActorRagdoll()->Rigidbodies()[1].Get(), 1);
    // 150 frames at 60 a second give 2.5 s to fall and come to rest.
    Step(150, 1.f / 60.f);
    EXPECT_GT(painter->GetPaintPercent(), 0.05f);
    // Bounded on both sides: too high means the body did not fall, too low means it sank through
    // the slab.
    const float chestY = visual->RagdollPoint().Position().y;
    EXPECT_LT(chestY, 0.6f) << "the body lies on the ground";
    EXPECT_GT(chestY, -0.2f) << "and not below it";
    // Framed on where the body came to rest.
    const Vector3 rest = visual->RagdollPoint().Position();
    // The offset is about 6 units long, and the rotation looks back along it, so the resting chest
    // is in the centre wherever the push carried it.
    camera->Transform().SetPosition(rest + Vector3(0.6f, 4.6f, -3.8f));
    camera->Transform().SetRotation(eng::Quaternion::LookRotation(rest - camera->Transform().Position()));
    const Png png = Shoot("ragdoll_painted.png");
    ASSERT_TRUE(png.Loaded());
    // The band is wider than for a standing figure because the body lies stretched out.
    EXPECT_GT(BodyPixels(png, 80, 460, 300, 800), 300);
}

// Places four characters in a row and checks each at its own projected spot, so one missing body
// cannot be hidden by its neighbours.
TEST_F(CharacterScreenshotTest, EveryLookSideBySide) {
    eng::Camera* camera = CameraAt({0, 5.0f, -12.5f}, {17, 0, 0}, 38);
    eng::GameObject::Create("GameModel")->AddComponent<GameModel>();
    // Chosen before the player is spawned, and set back to 0 at the end because the value can
    // outlast this test.
    GameModel::Instance()->SetIntParam(GameParams::CurrentPlayerSkinType, 1);
    const char* looks[] = {"templates/player/Player", "templates/enemies/EnemyRifleman",
                           "templates/enemies/EnemyBrute", "templates/enemies/EnemyShooter"};
    std::vector<Actor*> actors;
    // Steps of 1.27 from -1.9 give -1.9, -0.63, 0.64 and 1.91, a row centred on the camera's x =
    // 0.
    float x = -1.9f;
    for (const char* look : looks) {
        Actor* actor = Spawn(look, {x, 0, 0});
        ASSERT_NE(actor, nullptr) << look;
        actor->Transform().SetEulerAngles({0, 160, 0});
        actors.push_back(actor);
        x += 1.27f;
    }
    Step(90, 1.f / 60.f);  // the skin change's puff of smoke is gone
    const Png png = Shoot("every_look.png");
    ASSERT_TRUE(png.Loaded());
    for (Actor* actor : actors) {
        // The point 1.1 above the feet is projected to a 0 to 1 viewport position, then scaled to
        // pixels: 0.5 across a 540 wide image is column 270.
        const Vector3 v = camera->WorldToViewportPoint(actor->Transform().Position() + Vector3(0, 1.1f, 0));
        const int px = static_cast<int>(v.x * png.Width()),
                  py = static_cast<int>(v.y * png.Height());  // the image reads from the bottom row up
        // The box is 40 by 120 pixels, so 1,200 samples are read and 80 of them must belong to a
        // body.
        EXPECT_GT(BodyPixels(png, px - 20, px + 20, py - 60, py + 60), 80) << actor->Name();
    }
    GameModel::Instance()->SetIntParam(GameParams::CurrentPlayerSkinType, 0);
}

}  // namespace
}  // namespace game::testing
