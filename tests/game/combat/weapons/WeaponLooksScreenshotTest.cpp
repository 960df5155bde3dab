// The weapons and their effects drawn for real at the phone's size, laid out on
// the ground as the shop would show them: each weapon stands out from the
// ground it lies on, a muzzle flash glows at the rifle's muzzle, a tracer runs
// from the shotgun, and the aim marker reads red on the ground. Needs a display
// (runs under xvfb-run); set PATHSTRIKE_COMBAT_SHOTS to a folder to keep the PNG.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/AssetDatabase.h"
#include "engine/assets/Instantiate.h"
#include "engine/audio/SoundSynth.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSystem.h"
#include "game/combat/fx/FxPoolable.h"
#include "game/combat/fx/TracerFx.h"
#include "game/combat/weapons/WeaponBase.h"
#include "game/core/Pool.h"
#include "tests/game/actors/BuildFromJson.h"
#include "tests/support/PngImage.h"

namespace game::test {
namespace {

using eng::Color;
using eng::Vector3;

// Renders one laid-out scene in a real window, saves it as a PNG and compares pixels at projected
// world points. SetUp builds the camera, light and ground that the test relies on.
class WeaponLooksScreenshotTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Skipping leaves SetUp here, but TearDown still runs. It then finds a null engine and
        // removeFolder still false, so it deletes nothing.
        if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display: run under xvfb-run";
        eng::Log::SetConsoleEnabled(false);
        game::testing::RegisterTypesForTests();
        engine = std::make_unique<eng::Engine>(eng::Engine::Options{false, 1});
        assets = &engine->GetSystem<eng::AssetDatabase>();
        assets->SetRoot(PATHSTRIKE_ASSETS_DIR);
        game::testing::UsePhysicsLayerNames(*assets);
        eng::RegisterSoundKind(*assets);
        render = &engine->GetSystem<eng::RenderSystem>();
        ASSERT_TRUE(render->OpenWindow({"Pathstrike weapons", 1080, 1920, false, false}));
        if (const char* keep = std::getenv("PATHSTRIKE_COMBAT_SHOTS")) {
            folder = keep;
        } else {
            // The process id in the name keeps test runs going on at the same time from writing to
            // one folder.
            folder = std::filesystem::temp_directory_path() / ("combat_shots_" + std::to_string(::getpid()));
            // Marks the folder as the test's own. A folder named through the environment is never
            // removed, so its pictures stay.
            removeFolder = true;
        }
        std::filesystem::create_directories(folder);
        pool = eng::GameObject::Create("Pool")->AddComponent<Pool>();

        eng::GameObject* camera = eng::GameObject::Create("Main Camera");
        camera->Transform().SetPosition({0, 9.5f, -4.0f});
        // From 9.5 m up, a pitch of 62 degrees meets the ground about 9.5 / tan 62 = 5.05 m ahead,
        // near z = 1. That puts the weapon rows, from z = 3 down to -1.5, around the middle of the
        // picture.
        camera->Transform().SetEulerAngles({62, 0, 0});
        cam = camera->AddComponent<eng::Camera>();
        cam->SetFieldOfView(50);
        cam->SetBackgroundColor({0.55f, 0.72f, 0.86f, 1});
        eng::GameObject* light = eng::GameObject::Create("Light");
        light->Transform().SetEulerAngles({50, -30, 0});
        light->AddComponent<eng::Light>();
        eng::GameObject* ground = eng::GameObject::Create("Ground");
        eng::MeshDescription plane;
        plane.shape = "plane";
        plane.size = {12, 1, 16};
        ground->AddComponent<eng::MeshFilter>()->SetDescription(plane);
        auto material = std::make_shared<eng::Material>("lit");
        material->SetColor(groundColour);
        ground->AddComponent<eng::MeshRenderer>()->SetSharedMaterial(material);
    }
    void TearDown() override {
        // The engine goes first, so its window and systems are gone before the folder is deleted.
        engine.reset();
        if (removeFolder) std::filesystem::remove_all(folder);
    }

    WeaponBase& Lay(const std::string& name, const Vector3& pos) {
        auto* weapon =
            pool->CreateObject<WeaponBase>(assets->GetTemplate("templates/weapons/" + name), nullptr);
        EXPECT_NE(weapon, nullptr) << name;
        weapon->Transform().SetPosition(pos);
        return *weapon;
    }
    FxPoolable& Effect(const std::string& name, const Vector3& pos, const Vector3& forward) {
        auto* fx = dynamic_cast<FxPoolable*>(
            pool->CreateObject(assets->GetTemplate("templates/fx/" + name)->GetComponent<FxPoolable>(),
                               nullptr, pos, eng::Quaternion::LookRotation(forward)));
        EXPECT_NE(fx, nullptr) << name;
        return *fx;
    }
    Color PixelAt(const eng::test::PngImage& png, const Vector3& world) const {
        // Projects through the same camera that drew the picture, so the samples follow the scene
        // if the camera is moved.
        return png.At(cam->WorldToScreenPoint(world));
    }
    static float Difference(const Color& a, const Color& b) {
        // Adds up the differences of the three colour channels and leaves alpha out. A threshold
        // of 0.15 is an average of 0.05 per channel.
        return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
    }

    std::unique_ptr<eng::Engine> engine;
    eng::AssetDatabase* assets = nullptr;
    eng::RenderSystem* render = nullptr;
    eng::Camera* cam = nullptr;
    Pool* pool = nullptr;
    std::filesystem::path folder;
    bool removeFolder = false;
    const Color groundColour{0.47f, 0.62f, 0.40f, 1};
};

TEST_F(WeaponLooksScreenshotTest, WeaponsAndEffectsStandOutAtPhoneSize) {
    // The order matters: the code below picks the rifle as index 1 and the shotgun as index 2.
    const std::vector<std::string> names = {"Pistol", "Rifle",   "Shotgun",    "MiniGun",
                                            "Cannon", "Machete", "EnemyRifle", "TurretGun"};
    std::vector<WeaponBase*> weapons;
    for (size_t i = 0; i < names.size(); ++i) {
        // Two columns at x = -1.2 and 1.2, with a row every 1.5 m towards the camera. Index 0
        // lands at (-1.2, 3) and index 7 at (1.2, -1.5), because i / 2 drops the remainder.
        const float x = (static_cast<float>(i % 2) - 0.5f) * 2.4f;
        const float z = 3.0f - static_cast<float>(i / 2) * 1.5f;
        weapons.push_back(&Lay(names[i], {x, 0.25f, z}));
    }
    // The rifle's muzzle flash; the shotgun's tracer to a spark on the ground ahead; a blast.
    Effect("MuzzleFlash", weapons[1]->FirePosition(), weapons[1]->FireForward());
    auto& tracer = dynamic_cast<TracerFx&>(Effect("Tracer", weapons[2]->FirePosition(), Vector3::Forward()));
    // The end point is shared by the tracer, the spark and the later sample halfway along the
    // line, so the three stay in step.
    const Vector3 sparkAt = weapons[2]->FirePosition() + Vector3{0.3f, -0.2f, 2.4f};
    tracer.SetPoints(weapons[2]->FirePosition(), sparkAt);
    Effect("HitSpark", sparkAt, Vector3::Back());
    eng::GameObject* marker = eng::Instantiate(*assets->GetTemplate("templates/fx/AimMarker"), nullptr);
    marker->Transform().SetPosition({0, 0, -2.2f});

    engine->StepFrame(1.f / 60.f);
    engine->StepFrame(1.f / 60.f);
    const auto path = folder / "weapons.png";
    // The request is served by a frame drawn after it, so the picture is read only once the next
    // StepFrame has run.
    render->RequestScreenshot(path.string());
    engine->StepFrame(1.f / 60.f);
    const eng::test::PngImage png(path);
    ASSERT_TRUE(png.Loaded());

    // The ground is sampled from the picture, not taken from groundColour, because lighting
    // changes the drawn colour. The point lies 1.5 m beyond the farthest row, clear of the
    // weapons.
    const Color ground = PixelAt(png, {0, 0, 4.5f});
    for (size_t i = 0; i < weapons.size(); ++i) {
        // The middle of the weapon's body, a little behind its muzzle.
        const Vector3 body = weapons[i]->Transform().Position() + Vector3{0, 0, 0.08f};
        EXPECT_GT(Difference(PixelAt(png, body), ground), 0.15f) << names[i];
    }
    const Color flash = PixelAt(png, weapons[1]->FirePosition() + Vector3{0, 0, 0.1f});
    EXPECT_GT(flash.r, 0.8f) << "the muzzle flash glows";
    // Halfway between the ends, the sample is away from both the muzzle and the spark, so neither
    // of them can stand in for the tracer.
    const Color trace = PixelAt(png, (weapons[2]->FirePosition() + sparkAt) * 0.5f);
    EXPECT_GT(trace.r + trace.g, ground.r + ground.g + 0.3f) << "the tracer is brighter than the ground";
    // The sample is 0.39 m from the marker's centre, on the ring. The ground's own colour has more
    // green than red, so a marker that is not drawn fails the check.
    const Color aim = PixelAt(png, {0, 0.05f, -2.2f + 0.39f});
    EXPECT_GT(aim.r, aim.g + 0.2f) << "the aim marker's ring reads red";
}

}  // namespace
}  // namespace game::test
