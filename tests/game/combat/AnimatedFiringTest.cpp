// Shots come from the shooting animation: the soldier's rifle and an enemy
// rifleman, both wearing their real visuals, fire on the clips' fire events at
// the pace the fire rate sets, and nothing fires while the soldier's animator
// stands still.
#include <gtest/gtest.h>

#include "CombatFixture.h"
#include "engine/anim/AnimTypes.h"
#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "game/actors/Player.h"
#include "game/actors/bridges/ActorAnimationEventReceiver.h"
#include "game/actors/bridges/AnimatorSettings.h"
#include "game/actors/visual/ActorVisualBase.h"
#include "game/actors/visual/ActorVisualControllerBase.h"
#include "game/ai/EnemyBase.h"
#include "game/combat/controllers/WeaponController.h"
#include "game/combat/weapons/WeaponBase.h"

namespace game::test {
namespace {

using eng::Vector3;

// Swaps the fixture's plain soldier for the shipped one, sets a shipped rifleman facing him 6
// metres away, and counts the hits on both through their hit streams.
class AnimatedFiringTest : public CombatTest {
protected:
    void SetUp() override {
        CombatTest::SetUp();
        eng::RegisterAnimTypes();
        eng::RegisterAnimationKinds(*assets);
        // The soldier built by the base SetUp has no visual or rifle, so he goes back first. The
        // manager holds a pointer to this config, so CreatePlayer then builds from the new
        // template.
        manager->ReturnPlayerToPool();
        config.PlayerTemplate = eng::AssetRef<eng::GameObject>(
            "templates/player/Player", assets->GetTemplate("templates/player/Player"));
        manager->CreatePlayer();
        soldier = &SoldierAt({0, 0, 0}, Vector3::Forward());
        FixtureSpawner& spawner = AddSpawner();
        enemy =
            pool->CreateObject<EnemyBase>(assets->GetTemplate("templates/enemies/EnemyRifleman"), nullptr);
        ASSERT_NE(enemy, nullptr);
        enemy->Transform().SetPosition({0, 0, 6});
        enemy->Transform().SetRotation(eng::Quaternion::LookRotation(Vector3::Back()));
        enemy->InitializationFinished();
        spawner.enemies.Add(enemy);
        enemy->OnHitAsObservable().Subscribe([this](const Vector3&) { ++enemyHits; }).AddTo(Subscriptions());
        soldier->OnHitAsObservable()
            .Subscribe([this](const Vector3&) { ++soldierHits; })
            .AddTo(Subscriptions());
    }
    eng::Animator* SoldierAnimator() { return soldier->VisualController()->Visual().Value()->Animator(); }

    Player* soldier = nullptr;
    EnemyBase* enemy = nullptr;
    // Hits the enemy takes, which are the soldier's shots that landed; soldierHits is the reverse.
    int enemyHits = 0;
    int soldierHits = 0;
};

TEST_F(AnimatedFiringTest, BothSidesFireOnTheirClipsFireEvents) {
    ASSERT_NE(soldier->WeaponController(), nullptr);
    ASSERT_EQ(soldier->WeaponController()->Weapons().Count(), 1) << "the rifle mounted on the soldier's hand";
    ASSERT_EQ(enemy->GetWeaponController()->Weapons().Count(), 1);
    // The rifle fires 4 shots a second: its half-second clip runs at twice its speed.
    EXPECT_FLOAT_EQ(SoldierAnimator()->GetFloat("ShootingSpeedMult"), 2.0f);
    EnterGame();
    // The enemy's bullets in flight slow the game down: count in game time.
    float gameTime = 0;
    for (int frame = 0; frame < 240; ++frame) {
        Step();
        // Read after each frame because the time scale can change between frames. If the sum came
        // to 2 s, the limits below would be 8 + 1 = 9 hits on the enemy and 3 + 1 = 4 on the
        // soldier; the extra one allows for a shot right at the start.
        gameTime += eng::Time::DeltaTime();
    }
    EXPECT_EQ(SoldierAnimator()->GetCurrentStateInfo().name, "Shoot");
    EXPECT_GE(enemyHits, 3) << "the soldier's shots reach the enemy";
    EXPECT_LE(enemyHits, static_cast<int>(4 * gameTime) + 1) << "no faster than 4 shots a second";
    EXPECT_GE(soldierHits, 1) << "the rifleman shoots back";
    EXPECT_LE(soldierHits, static_cast<int>(1.5f * gameTime) + 1) << "1.5 shots a second at most";
}

TEST_F(AnimatedFiringTest, AStillAnimatorFiresNothing) {
    // Switched off before play begins, so no clip event can slip out first. The 120 frames are two
    // seconds, enough for several shots at the rifle's pace.
    SoldierAnimator()->SetEnabled(false);
    EnterGame();
    Step(120);
    EXPECT_EQ(enemyHits, 0);
}

TEST_F(AnimatedFiringTest, FireEventsOutsideTheWeaponListAndSettingsWithoutAControllerAreSkipped) {
    ActorVisualBase* visual = soldier->VisualController()->Visual().Value().Get();
    auto* receiver = visual->GameObject().GetComponent<ActorAnimationEventReceiver>();
    ASSERT_NE(receiver, nullptr);
    EnterGame();
    WeaponBase* rifle = soldier->WeaponController()->Weapons()[0].Get();
    // No frame has run since EnterGame, so a change of state below comes from the direct calls
    // alone.
    ASSERT_EQ(rifle->WeaponState().Value(), WeaponStates::Idle);
    struct Case {
        int index;
        int warnings;
    } cases[] = {{-1, 1}, {1, 0}, {7, 0}};
    // The list holds one weapon. A negative index is skipped with a warning; 1 and 7 lie past the
    // end and are skipped silently.
    for (const Case& c : cases) {
        eng::LogCapture log;
        receiver->OnFireEvent(c.index);
        EXPECT_EQ(log.Count(eng::LogLevel::Warning, "names no weapon"), c.warnings) << c.index;
        EXPECT_EQ(rifle->WeaponState().Value(), WeaponStates::Idle) << "no shot for index " << c.index;
    }
    // The same call with a valid index fires at once, which shows that the index alone stopped the
    // earlier ones.
    receiver->OnFireEvent(0);
    EXPECT_EQ(rifle->WeaponState().Value(), WeaponStates::Firing) << "weapon 0 is the rifle";

    eng::LogCapture log;
    eng::GameObject* bare = eng::GameObject::Create("Bare");
    // The animator is added first and given no controller, so AnimatorSettings has nothing to
    // override. The warning must come during AddComponent, as no frame runs before the count.
    bare->AddComponent<eng::Animator>();
    auto* settings = bare->AddComponent<AnimatorSettings>();
    EXPECT_EQ(log.Count(eng::LogLevel::Warning, "no animator with a controller"), 1);
    EXPECT_EQ(settings->Override(), nullptr);
    settings->ApplyWeaponClass(WeaponClasses::Pistol);  // harmless
}

}  // namespace
}  // namespace game::test
