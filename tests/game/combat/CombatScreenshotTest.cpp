// The moment the game is about, drawn for real at the phone's size: the
// shipped soldier has picked an enemy off to his right, turned to it, raised
// his rifle and fired through his shooting animation's fire events: a muzzle
// flash at the rifle and bullets with their trails on the way. Needs a display
// (runs under xvfb-run); set PATHSTRIKE_COMBAT_SHOTS to a folder to keep the PNG.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "CombatFixture.h"
#include "ShotStage.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSystem.h"
#include "game/actors/Player.h"
#include "game/combat/controllers/PlayerWeaponController.h"
#include "game/combat/fx/ProjectilePoolable.h"
#include "game/combat/weapons/WeaponBase.h"
#include "tests/game/actors/BuildFromJson.h"
#include "tests/support/PngImage.h"

namespace game::test {
namespace {

using eng::Color;
using eng::Vector3;

constexpr float kDt = 1.0f / 60.0f;

bool HasDisplay() {
    return std::getenv("DISPLAY") != nullptr;
}

class CombatScreenshotTest : public CombatTest {
protected:
    CombatScreenshotTest() : CombatTest(eng::Engine::Options{!HasDisplay(), 1}) {}

    void SetUp() override {
        if (!HasDisplay()) GTEST_SKIP() << "no display: run under xvfb-run";
        CombatTest::SetUp();
        render = &engine.GetSystem<eng::RenderSystem>();
        ASSERT_TRUE(render->OpenWindow({"Pathstrike combat", 540, 960, false, false}));
        render->SetDrawOnDemand(true);  // only the shot frames are read
        if (const char* keep = std::getenv("PATHSTRIKE_COMBAT_SHOTS")) {
            folder = keep;
        } else {
            folder = std::filesystem::temp_directory_path() / ("combat_moment_" + std::to_string(::getpid()));
            removeFolder = true;
        }
        std::filesystem::create_directories(folder);

        const Vector3 eye{-6.5f, 5.5f, -3.5f};
        cam = BuildShotStage(eye, eng::Quaternion::LookRotation(Vector3{0.9f, 0.6f, 2.6f} - eye), {14, 1, 20},
                             groundColour);

        // The shipped soldier, rented from the pool as the session does.
        config.PlayerTemplate = eng::AssetRef<eng::GameObject>(
            "templates/player/Player", assets->GetTemplate("templates/player/Player"));
        manager->ReturnPlayerToPool();
        manager->CreatePlayer();
        soldier = manager->CurrentPlayer().Value().Get();
        ASSERT_NE(soldier, nullptr);
        soldier->Transform().SetPositionAndRotation(Vector3::Zero(), eng::Quaternion::Identity());
        controller = soldier->GameObject().GetComponent<PlayerWeaponController>();
        ASSERT_NE(controller, nullptr);
        manager->SetTimeScale(1);
    }
    void TearDown() override {
        CombatTest::TearDown();
        if (removeFolder) std::filesystem::remove_all(folder);
    }

    /// An enemy drawn as a red figure.
    EnemyBase& RedEnemy(FixtureSpawner& spawner, const Vector3& pos) {
        EnemyBase& enemy = AddEnemy(spawner, pos, 50);
        eng::GameObject* body = eng::GameObject::Create("Body", &enemy.Transform());
        body->Transform().SetLocalPosition({0, 0.9f, 0});
        eng::MeshDescription capsule;
        capsule.shape = "capsule";
        capsule.size = {0.7f, 1.8f, 0.7f};
        body->AddComponent<eng::MeshFilter>()->SetDescription(capsule);
        auto material = std::make_shared<eng::Material>("lit");
        material->SetColor({0.8f, 0.16f, 0.14f, 1});
        body->AddComponent<eng::MeshRenderer>()->SetSharedMaterial(material);
        return enemy;
    }
    /// The brightest pixel within a few pixels of where world lands on screen (r + g + b).
    float BrightestNear(const eng::test::PngImage& png, const Vector3& world) const {
        const Vector3 at = cam->WorldToScreenPoint(world);
        float best = 0;
        for (int dy = -kNear; dy <= kNear; ++dy) {
            for (int dx = -kNear; dx <= kNear; ++dx) {
                const Color c = png.At(at.x + static_cast<float>(dx), at.y + static_cast<float>(dy));
                best = std::max(best, c.r + c.g + c.b);
            }
        }
        return best;
    }
    static constexpr int kNear = 5;
    /// Above the sky (2.1) and the lit ground (2.3): a flash or a glowing bullet.
    static constexpr float kGlow = 2.6f;

    eng::RenderSystem* render = nullptr;
    eng::Camera* cam = nullptr;
    Player* soldier = nullptr;
    PlayerWeaponController* controller = nullptr;
    std::filesystem::path folder;
    bool removeFolder = false;
    const Color groundColour{0.47f, 0.62f, 0.40f, 1};
};

TEST_F(CombatScreenshotTest, TheSoldierTurnsToHisTargetAndFires) {
    FixtureSpawner& spawner = AddSpawner();
    const Vector3 enemyAt{3.2f, 0, 6.5f};
    RedEnemy(spawner, enemyAt);
    EnterGame();
    Step();
    ASSERT_EQ(controller->Weapons().Count(), 1);
    WeaponBase& rifle = *controller->Weapons()[0].Get();
    controller->Check();
    Step(45);
    const Vector3 toEnemy = Vector3(enemyAt.x, 0, enemyAt.z).Normalized();
    EXPECT_LT(Vector3::Angle(soldier->Transform().Forward(), toEnemy), 3.0f) << "turned to his target";
    ASSERT_EQ(controller->AttackingState().Value(), AttackingStates::Aiming);

    // His shooting animation fires on its own; let its fire events put bullets in the air, then
    // add one more shot for a flash at the muzzle in the very frame that is drawn.
    Step(20);
    rifle.SingleShot();
    const Vector3 muzzle = rifle.FirePosition();
    Step(1);
    const auto path = folder / "combat.png";
    render->RequestScreenshot(path.string());
    Step(1);
    const eng::test::PngImage png(path);
    ASSERT_TRUE(png.Loaded());

    EXPECT_GT(BrightestNear(png, muzzle), kGlow) << "a muzzle flash at the rifle";
    EXPECT_LT(BrightestNear(png, {-1.5f, 0, 2.0f}), kGlow) << "the bare ground does not glow";
    int glowingOnTheirWay = 0;
    for (ProjectilePoolable* bullet : engine.ActiveScene().FindObjectsOfType<ProjectilePoolable>()) {
        const Vector3 at = bullet->Transform().Position();
        if (Vector3::Distance(at, muzzle) < 0.8f) continue;  // the new one, still in the flash
        // Bullets behind his body from this eye are hidden; the ones in view must glow.
        if (BrightestNear(png, at) > kGlow &&
            Vector3::Angle(at - muzzle, enemyAt + Vector3{0, 1.1f, 0} - muzzle) < 8.0f)
            ++glowingOnTheirWay;
    }
    EXPECT_GE(glowingOnTheirWay, 1) << "a glowing bullet on its way to the enemy";
}

}  // namespace
}  // namespace game::test
