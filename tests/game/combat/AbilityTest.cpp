// The soldier's power wave on a small fighting ground: charged by his hits,
// released by a quick tap in play, following the stored setting, and hitting
// every target in range even as its hits kill them.
#include <gtest/gtest.h>

#include "CombatFixture.h"
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "game/actors/Player.h"
#include "game/actors/abilities/AbilityBase.h"
#include "game/actors/abilities/AbilityController.h"
#include "game/core/GameModel.h"

namespace game::test {
namespace {

// Adds an ability controller to the fixture's soldier through the description override, then
// drives it as the game does: the stored setting makes or destroys the ability, and scripted
// touches release it.
class AbilityTest : public CombatTest {
protected:
    nlohmann::json SoldierDescription() const override {
        nlohmann::json soldier = CombatTest::SoldierDescription();
        soldier["components"].push_back({{"type", "AbilityController"},
                                         {"_abilityTemplate", "asset:templates/player/PowerWave"},
                                         {"_touchTime", 0.5}});
        // Index 3 is the Player entry in the base description, after the stats, collider and
        // rigidbody; the controller pushed above lands at index 4. Putting a component before
        // Player in the base would attach this reference to the wrong one.
        soldier["components"][3]["_abilityController"] = "ref:#AbilityController";
        return soldier;
    }
    void SetUp() override {
        CombatTest::SetUp();
        soldier = &SoldierAt({0, 0, 0});
        controller = soldier->AbilityController();
        ASSERT_NE(controller, nullptr);
    }
    void SetEnabled(bool on) { GameModel::Instance()->SetBoolParam(GameParams::AbilityEnabled, on); }
    // Null while the setting is off. The tests read it straight after SetEnabled with no frame in
    // between, so the controller has to react to the setting at once.
    AbilityBase* Ability() const { return controller->CurrentAbility().Value().Get(); }
    /// A finger held on the screen for that long (real time), then lifted.
    void Press(float seconds) {
        eng::ScriptedInput& script = eng::Input::System()->Scripted();
        script.PointerDown(0, {100, 100});
        Step(1);
        // The half rounds to the nearest frame, so 0.4 s gives 24 and 0.6 s gives 36. One frame
        // has already run with the finger down, hence the frames - 1 below.
        const int frames = static_cast<int>(seconds * 60.0f + 0.5f);
        Step(frames - 1);
        script.PointerUp(0, {100, 100});
        Step(2);
    }

    Player* soldier = nullptr;
    AbilityController* controller = nullptr;
};

TEST_F(AbilityTest, HitsChargeTheAbilityWithinItsLimits) {
    EXPECT_EQ(Ability(), nullptr);  // off until the setting is on
    SetEnabled(true);
    AbilityBase* ability = Ability();
    ASSERT_NE(ability, nullptr);
    EXPECT_EQ(ability->CurrentCharge().Value(), 0);
    struct Case {
        int hit;
        int expected;
    };
    const int max = ability->MaxCharge();
    // The hits add up from case to case, so their order matters: 0 + 3 = 3, 3 + 4 = 7, then max +
    // 5 more is cut to max, and one more hit changes nothing.
    for (const Case& c : {Case{3, 3}, Case{4, 7}, Case{max + 5, max}, Case{1, max}}) {
        soldier->MyMissileHit(eng::Vector3::Zero(), c.hit);
        EXPECT_EQ(ability->CurrentCharge().Value(), c.expected) << c.hit;
    }
    ability->Charge(-3 * max);
    EXPECT_EQ(ability->CurrentCharge().Value(), 0);
}

TEST_F(AbilityTest, AQuickTapInPlayReleasesTheChargeOnEveryTargetInRange) {
    SetEnabled(true);
    AbilityBase* ability = Ability();
    ASSERT_NE(ability, nullptr);
    FixtureSpawner& spawner = AddSpawner();
    EnemyBase& near = AddEnemy(spawner, {0, 0, 4}, 100);
    EnemyBase& side = AddEnemy(spawner, {-5, 0, 0}, 100);
    // Placed relative to the range itself, so this target stays outside if the template's range
    // changes; near and side need a range that covers 4 and 5 metres.
    EnemyBase& far = AddEnemy(spawner, {0, 0, ability->Range() + 3}, 100);
    EnterGame();
    ability->Charge(7);
    const int damage = 7 * ability->DamagePerCharge();

    struct Case {
        float held;
        bool releases;
    };
    // The long press goes first because it must leave the 7 charges for the tap. The controller's
    // touch time is 0.5 s, so 0.6 s is too long and 0.4 s counts as a tap.
    for (const Case& c : {Case{0.6f, false}, Case{0.4f, true}}) {
        Press(c.held);
        EXPECT_EQ(ability->CurrentCharge().Value(), c.releases ? 0 : 7) << c.held;
        EXPECT_EQ(near.HealthPoints().Value(), c.releases ? 100 - damage : 100) << c.held;
        EXPECT_EQ(side.HealthPoints().Value(), c.releases ? 100 - damage : 100) << c.held;
        EXPECT_EQ(far.HealthPoints().Value(), 100) << c.held;
    }
    // Nothing stored, nothing released.
    Press(0.1f);
    EXPECT_EQ(near.HealthPoints().Value(), 100 - damage);
}

TEST_F(AbilityTest, ATapOutsidePlayKeepsTheCharge) {
    SetEnabled(true);
    AbilityBase* ability = Ability();
    ASSERT_NE(ability, nullptr);
    ability->Charge(5);
    // A 0.1 s touch would release the charge in play, so the state alone holds it back here.
    for (GameStates state : {GameStates::Draw, GameStates::StageStart}) {
        manager->SetGameState(state);
        Press(0.1f);
        EXPECT_EQ(ability->CurrentCharge().Value(), 5) << static_cast<int>(state);
    }
}

TEST_F(AbilityTest, OffDestroysAndForgetsTheAbilityAndOnMakesAFreshOne) {
    SetEnabled(true);
    AbilityBase* first = Ability();
    ASSERT_NE(first, nullptr);
    first->Charge(6);
    // Taken before the ability goes: the Ref turns false once its object is destroyed, which a raw
    // pointer couldn't show.
    eng::Ref<AbilityBase> old(first);

    SetEnabled(false);
    EXPECT_EQ(Ability(), nullptr);
    EXPECT_FALSE(old);
    // No one answers the taps any more: a tap in play with an enemy around hurts nobody.
    FixtureSpawner& spawner = AddSpawner();
    EnemyBase& enemy = AddEnemy(spawner, {0, 0, 3}, 100);
    EnterGame();
    Press(0.1f);
    EXPECT_EQ(enemy.HealthPoints().Value(), 100);
    soldier->MyMissileHit(eng::Vector3::Zero(), 4);  // no ability to charge

    SetEnabled(true);
    AbilityBase* fresh = Ability();
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(fresh->CurrentCharge().Value(), 0);
    fresh->Charge(1);
    Press(0.1f);
    EXPECT_EQ(enemy.HealthPoints().Value(), 100 - fresh->DamagePerCharge());
}

TEST_F(AbilityTest, ATargetKilledMidWaveDoesNotSkipTheNext) {
    SetEnabled(true);
    AbilityBase* ability = Ability();
    ASSERT_NE(ability, nullptr);
    FixtureSpawner& spawner = AddSpawner();
    // Each dies of the wave, and each death takes it out of the spawner's live list.
    EnemyBase& first = AddEnemy(spawner, {0, 0, 2}, 2);
    // If the wave walked the live list by index, the first death would move this enemy from place
    // 1 to place 0 while the walk went on to place 1, now the third enemy, and this one would be
    // missed.
    EnemyBase& second = AddEnemy(spawner, {0, 0, 3}, 2);
    EnemyBase& third = AddEnemy(spawner, {2, 0, 0}, 2);
    FixtureCrate& crate = AddCrate({-2, 0, 1});
    EnterGame();
    ability->Charge(2);
    Press(0.1f);
    EXPECT_TRUE(first.IsDead());
    EXPECT_TRUE(second.IsDead());
    EXPECT_TRUE(third.IsDead());
    EXPECT_EQ(crate.damageTaken, 2 * ability->DamagePerCharge());
}

TEST_F(AbilityTest, ASoldiersNextLifeStartsWithAnEmptyCharge) {
    SetEnabled(true);
    AbilityBase* ability = Ability();
    ASSERT_NE(ability, nullptr);
    ability->Charge(5);
    manager->CleanupGame();  // the soldier goes back to the pool and is rented again
    // Fetched again from the manager, since the pointer from SetUp belongs to the life that has
    // just ended.
    Player* next = manager->CurrentPlayer().Value().Get();
    ASSERT_NE(next, nullptr);
    ASSERT_NE(next->AbilityController(), nullptr);
    AbilityBase* held = next->AbilityController()->CurrentAbility().Value().Get();
    ASSERT_NE(held, nullptr);
    EXPECT_EQ(held->CurrentCharge().Value(), 0);
}

}  // namespace
}  // namespace game::test
