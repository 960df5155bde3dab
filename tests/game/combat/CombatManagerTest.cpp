// Target choice, the collected area search, the death relays and the points of
// interest of the current chunk, on a small fighting ground.
#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "CombatFixture.h"
#include "engine/core/Log.h"
#include "engine/math/Curve.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsLayers.h"
#include "game/actors/Player.h"
#include "tests/support/SetField.h"

namespace game::test {
namespace {

using eng::Vector3;

// ---- The target-choice table ----------------------------------------------------------------------

struct ChoiceCase {
    // Goes into SCOPED_TRACE, so a failed expectation in the shared loop tells which row it came
    // from.
    const char* name;
    /// Builds the ground and returns the source that searches; sets expected (nullptr: nothing).
    std::function<const IDamageSource*(CombatTest&, FixtureSource&, IDamageReceiver*& expected)> build;
    // The rows below leave this at 20, and their distances are chosen against it: 25 is outside,
    // 15 is inside. A row that changes it has to recheck where its actors stand.
    float range = 20;
};

// Opens the protected helpers of CombatTest to the free lambdas of the table, which are not
// members and could not call them otherwise. The lambdas take a CombatTest& and cast it down to
// this class, so the object handed to them must really be a TargetChoiceTest.
class TargetChoiceTest : public CombatTest {
public:
    using CombatTest::AddCrate;
    using CombatTest::AddEnemy;
    using CombatTest::AddSpawner;
    using CombatTest::AddWall;
    using CombatTest::Best;
    using CombatTest::combat;
    using CombatTest::SetUp;
    using CombatTest::SoldierAt;
    using CombatTest::Step;
    using CombatTest::TearDown;
    // The test framework leaves TestBody pure virtual. This empty body makes the class concrete,
    // so the table test can create one as a plain local object.
    void TestBody() override {}
};

// A curve that favours the front: factor 1 ahead, 3 behind.
eng::Curve FrontFavouring() {
    // The curve's input runs from -1 to 1, so halfway, at input 0, the factor is 2. A smaller
    // weighted result wins, which makes the 3 at the far end a handicap.
    return eng::Curve::Linear(-1, 3, 1, 1);
}

// The list is built on the first call and then shared. Its lambdas capture nothing and get their
// world through parameters, so no state passes from one row to the next.
const std::vector<ChoiceCase>& ChoiceCases() {
    static const std::vector<ChoiceCase> cases = {
        {"the nearer of two enemies in front",
         [](CombatTest& t, FixtureSource&, IDamageReceiver*& expected) -> const IDamageSource* {
             auto& f = static_cast<TargetChoiceTest&>(t);
             Player& soldier = f.SoldierAt({0, 0, 0});
             FixtureSpawner& spawner = f.AddSpawner();
             // The farther enemy is added first on purpose: a search that just took the first in
             // enumeration order would return this one and fail the row.
             f.AddEnemy(spawner, {0, 0, 8});
             expected = &f.AddEnemy(spawner, {0, 0, 5});
             return &soldier;
         }},
        {"priority beats distance",
         [](CombatTest& t, FixtureSource&, IDamageReceiver*& expected) -> const IDamageSource* {
             auto& f = static_cast<TargetChoiceTest&>(t);
             Player& soldier = f.SoldierAt({0, 0, 0});
             FixtureSpawner& spawner = f.AddSpawner();
             // The last argument is the priority, and the lower number is the better one: the
             // enemy 5 m away with priority 2 loses to the one at 8 m with priority 1.
             f.AddEnemy(spawner, {0, 0, 5}, 10, 2);
             expected = &f.AddEnemy(spawner, {0, 0, 8}, 10, 1);
             return &soldier;
         }},
        {"a wall in the sight line hides the nearer enemy",
         [](CombatTest& t, FixtureSource&, IDamageReceiver*& expected) -> const IDamageSource* {
             auto& f = static_cast<TargetChoiceTest&>(t);
             Player& soldier = f.SoldierAt({0, 0, 0});
             FixtureSpawner& spawner = f.AddSpawner();
             f.AddEnemy(spawner, {0, 0, 5});
             // The wall stands at z = 3 across the straight line to the enemy at z = 5. The line
             // to (4, 0, 6) passes z = 3 at x = 2, beside the wall, so the enemy about 7.2 m away
             // is the one left.
             f.AddWall({0, 1, 3}, {2, 2, 0.3f});
             expected = &f.AddEnemy(spawner, {4, 0, 6});
             return &soldier;
         }},
        {"a hidden enemy of the better priority does not shut out a visible one",
         [](CombatTest& t, FixtureSource&, IDamageReceiver*& expected) -> const IDamageSource* {
             auto& f = static_cast<TargetChoiceTest&>(t);
             Player& soldier = f.SoldierAt({0, 0, 0});
             FixtureSpawner& spawner = f.AddSpawner();
             // This enemy has both the better priority, 1 against 3, and the shorter distance. If
             // the best priority were settled before sight was checked, the search would settle on
             // 1, find nobody visible there and return nothing.
             f.AddEnemy(spawner, {0, 0, 5}, 10, 1);
             f.AddWall({0, 1, 3}, {2, 2, 0.3f});
             expected = &f.AddEnemy(spawner, {5, 0, 5}, 10, 3);
             return &soldier;
         }},
        {"without facing the nearest wins, even behind",
         [](CombatTest& t, FixtureSource& source, IDamageReceiver*& expected) -> const IDamageSource* {
             auto& f = static_cast<TargetChoiceTest&>(t);
             // The curve is set although this row must not use it. A zero look direction gives no
             // facing, so 4 m behind beats 5 m ahead; with the factor 3 applied, the enemy behind
             // would lose.
             eng::test::SetField(*f.combat, "_lookDirTargetFactor", FrontFavouring());
             FixtureSpawner& spawner = f.AddSpawner();
             f.AddEnemy(spawner, {0, 0, 5});
             expected = &f.AddEnemy(spawner, {0, 0, -4});
             source.fraction = Fractions::Neutral;
             source.look = Vector3::Zero();
             return &source;
         }},
        {"with facing the one in front wins over a nearer one behind",
         [](CombatTest& t, FixtureSource& source, IDamageReceiver*& expected) -> const IDamageSource* {
             auto& f = static_cast<TargetChoiceTest&>(t);
             eng::test::SetField(*f.combat, "_lookDirTargetFactor", FrontFavouring());
             FixtureSpawner& spawner = f.AddSpawner();
             expected = &f.AddEnemy(spawner, {0, 0, 5});
             f.AddEnemy(spawner, {0, 0, -4});
             source.fraction = Fractions::Neutral;
             // The same two positions as in the row before, now with a look direction. The one
             // behind is a metre nearer, but its factor of 3 against 1 costs it more than that
             // metre gains.
             source.look = Vector3::Forward();
             return &source;
         }},
        {"two zero factors: the earlier in enumeration order wins",
         [](CombatTest& t, FixtureSource& source, IDamageReceiver*& expected) -> const IDamageSource* {
             auto& f = static_cast<TargetChoiceTest&>(t);
             // Zero behind: anything behind beats everything else of its priority.
             eng::test::SetField(*f.combat, "_lookDirTargetFactor", eng::Curve::Linear(-1, 0, 1, 1));
             FixtureSpawner& spawner = f.AddSpawner();
             f.AddEnemy(spawner, {0, 0, 2});
             // Both enemies behind come out at zero, so distance no longer separates them and the
             // one at 9 m, added before the one at 3 m, is kept. A later candidate has to be
             // strictly better to replace the current choice.
             expected = &f.AddEnemy(spawner, {0, 0, -9});
             f.AddEnemy(spawner, {0, 0, -3});
             source.fraction = Fractions::Neutral;
             return &source;
         }},
        {"an unauthored facing curve counts as 1, not as 0",
         [](CombatTest& t, FixtureSource& source, IDamageReceiver*& expected) -> const IDamageSource* {
             auto& f = static_cast<TargetChoiceTest&>(t);
             // A curve without keys must not wipe out the distances. If it counted as 0, both
             // enemies would tie and the first added, at 9 m, would win instead of the one at 3 m.
             eng::test::SetField(*f.combat, "_lookDirTargetFactor", eng::Curve());
             FixtureSpawner& spawner = f.AddSpawner();
             f.AddEnemy(spawner, {0, 0, 9});
             expected = &f.AddEnemy(spawner, {0, 0, 3});
             source.fraction = Fractions::Neutral;
             return &source;
         }},
        {"nothing in range gives one empty answer",
         [](CombatTest& t, FixtureSource&, IDamageReceiver*& expected) -> const IDamageSource* {
             auto& f = static_cast<TargetChoiceTest&>(t);
             Player& soldier = f.SoldierAt({0, 0, 0});
             FixtureSpawner& spawner = f.AddSpawner();
             f.AddEnemy(spawner, {0, 0, 25});
             // Its distance is about 21.2 m, from 3 to the side and 21 ahead, so both the crate
             // and the enemy at 25 m lie beyond the range of 20.
             f.AddCrate({3, 0, 21});
             expected = nullptr;
             return &soldier;
         }},
        {"a Dark source skips a neutral crate for the player",
         [](CombatTest& t, FixtureSource&, IDamageReceiver*& expected) -> const IDamageSource* {
             auto& f = static_cast<TargetChoiceTest&>(t);
             // The soldier at 10 m is the farthest of the three candidates. The enemy at about 1.4
             // m is on the shooter's own side and the crate at 2 m is neutral, which the Dark side
             // does not attack.
             expected = &f.SoldierAt({0, 0, 10});
             FixtureSpawner& spawner = f.AddSpawner();
             EnemyBase& shooter = f.AddEnemy(spawner, {0, 0, 0});
             f.AddEnemy(spawner, {1, 0, 1});
             f.AddCrate({0, 0, 2});
             return &shooter;
         }},
        {"the player's side breaks the same crate",
         [](CombatTest& t, FixtureSource&, IDamageReceiver*& expected) -> const IDamageSource* {
             auto& f = static_cast<TargetChoiceTest&>(t);
             Player& soldier = f.SoldierAt({0, 0, 0});
             expected = &f.AddCrate({0, 0, 2}, 1);
             return &soldier;
         }},
        {"CanBeTarget false keeps the player's weapons off a crate",
         [](CombatTest& t, FixtureSource&, IDamageReceiver*& expected) -> const IDamageSource* {
             auto& f = static_cast<TargetChoiceTest&>(t);
             Player& soldier = f.SoldierAt({0, 0, 0});
             // The untargetable crate is the nearer one, and a targetable one stands at 6 m. The
             // row thus shows that the search goes on past the refused crate instead of ending
             // with nothing.
             f.AddCrate({0, 0, 2}, 1, false);
             expected = &f.AddCrate({0, 0, 6}, 1, true);
             return &soldier;
         }},
        {"CanBeTarget false does not protect a crate from a neutral blast",
         [](CombatTest& t, FixtureSource& source, IDamageReceiver*& expected) -> const IDamageSource* {
             auto& f = static_cast<TargetChoiceTest&>(t);
             // The soldier is within the range of 20 as a rival target. If the blast respected the
             // crate's flag, he would be chosen and the row would fail with a wrong target, not
             // just an empty one.
             f.SoldierAt({0, 0, 15});
             expected = &f.AddCrate({0, 0, 2}, 1, false);
             source.fraction = Fractions::Neutral;
             return &source;
         }},
        {"a source never picks itself",
         [](CombatTest& t, FixtureSource&, IDamageReceiver*& expected) -> const IDamageSource* {
             auto& f = static_cast<TargetChoiceTest&>(t);
             f.SoldierAt({0, 0, 30});
             FixtureSpawner& spawner = f.AddSpawner();
             // A neutral-looking actor hostile to its own side would still not choose itself.
             EnemyBase& self = f.AddEnemy(spawner, {0, 0, 0});
             // Neutral is hostile to Neutral, so the side table alone would let this enemy hit
             // itself at distance 0. Leaving the source out therefore has to be a check of its
             // own.
             self.SetFraction(Fractions::Neutral);
             expected = nullptr;
             return &self;
         }},
    };
    return cases;
}

// Runs each row in a world of its own. The fixture is an ordinary local here, so the framework
// does not call its SetUp and TearDown; the loop does, and leaving the body early would skip the
// TearDown.
TEST(TargetChoice, Table) {
    for (const ChoiceCase& c : ChoiceCases()) {
        SCOPED_TRACE(c.name);
        TargetChoiceTest fixture;
        fixture.SetUp();
        // Declared outside the lambda because a row may return its address as the searcher, and it
        // must still exist when Best runs. Rows that search from an actor ignore it.
        FixtureSource source;
        IDamageReceiver* expected = nullptr;
        fixture.SoldierAt({0, 0, 100});  // out of every case's range unless the case places him
        const IDamageSource* searcher = c.build(fixture, source, expected);
        fixture.Step();
        IDamageReceiver* chosen = fixture.Best(*searcher, c.range);
        EXPECT_EQ(chosen, expected);
        fixture.TearDown();
    }
}

TEST_F(CombatTest, AWallHidesATargetUntilTheRayIsClear) {
    Player& soldier = SoldierAt({0, 0, 0});
    FixtureSpawner& spawner = AddSpawner();
    EnemyBase& enemy = AddEnemy(spawner, {0, 0, 6});
    eng::GameObject& wall = AddWall({0, 1, 3}, {2, 2, 0.3f});
    EXPECT_EQ(Best(soldier, 10), nullptr);
    EXPECT_TRUE(combat->GetTargets(soldier, 10).empty());
    // No frame is stepped between this and the next search, so the destroyed wall must stop
    // blocking rays at once. The same enemy is then found without having moved.
    eng::Destroy(&wall);
    EXPECT_EQ(Best(soldier, 10), &enemy);
    EXPECT_TRUE(combat->IsValidTarget(soldier, enemy));
}

// Sight to a receiver and sight to a bare point differ: the receiver's own collider must not count
// as an obstacle, while it still blocks the line to others. The crate at z = 4 stands between the
// soldier and the enemy at z = 7.
TEST_F(CombatTest, ACrateThatIsCoverIsSeenItselfAndHidesWhatStandsBehindIt) {
    Player& soldier = SoldierAt({0, 0, 0});
    FixtureSpawner& spawner = AddSpawner();
    EnemyBase& enemy = AddEnemy(spawner, {0, 0, 7});
    FixtureCrate& crate = AddCrate({0, 0, 4});
    // Standing on the ground like the shipped crate: 1 m tall, above the sight ray's height.
    crate.GameObject().SetLayer(eng::PhysicsLayers::NameToLayer("Obstacle"));
    // Raises the box by half its height so that it reaches from the ground to 1 m, high enough to
    // meet the ray.
    crate.GameObject().GetComponent<eng::BoxCollider>()->SetCenter({0, 0.5f, 0});
    Step();
    // The plain ray meets the crate's own front face before its centre.
    ASSERT_FALSE(combat->IsTargetInSight(soldier.GetWorldPos(), crate.GetWorldPos()));
    EXPECT_TRUE(combat->IsTargetInSight(soldier.GetWorldPos(), crate)) << "its own body does not hide it";
    EXPECT_TRUE(combat->IsValidTarget(soldier, crate));
    EXPECT_FALSE(combat->IsValidTarget(soldier, enemy)) << "the crate is cover for the enemy";
    EXPECT_EQ(Best(soldier, 10), &crate);
    // The enemy at 7 m is inside the range of 10, yet the list holds just the crate, so with these
    // flags the area search leaves out what the cover hides.
    EXPECT_EQ(combat->GetTargetsInRange(soldier, 10, true, false), std::vector<IDamageReceiver*>{&crate});

    // An inactive crate neither blocks the ray nor remains a candidate. If it were still one, it
    // would win again at 4 m against 7 m.
    crate.GameObject().SetActive(false);
    EXPECT_EQ(Best(soldier, 10), &enemy) << "the cover is gone";
}

TEST_F(CombatTest, DeadReceiversAreNoTargets) {
    Player& soldier = SoldierAt({0, 0, 0});
    FixtureSpawner& spawner = AddSpawner();
    EnemyBase& enemy = AddEnemy(spawner, {0, 0, 4});
    FixtureCrate& crate = AddCrate({2, 0, 2});
    enemy.Kill();
    crate.MakeDamage(100, {}, {});
    EXPECT_EQ(Best(soldier, 10), nullptr);
    EXPECT_FALSE(combat->IsValidTarget(soldier, crate));
    // With no living target left the answer is the largest int. Since lower numbers are better,
    // any ordinary priority compares as better than this one.
    EXPECT_EQ(combat->GetMaxTargetsPriority(soldier, 10), std::numeric_limits<int>::max());
}

// ---- The area search -----------------------------------------------------------------------------

// A splash over three 1-HP enemies of one spawner, each of whose deaths leaves the spawner's list
// at once: walking a live list would skip every other one.
TEST_F(CombatTest, AnAreaSearchIsCollectedBeforeItsCallerKills) {
    SoldierAt({0, 0, 30});
    FixtureSpawner& spawner = AddSpawner();
    std::vector<EnemyBase*> enemies;
    for (int i = 0; i < 3; ++i)
        enemies.push_back(&AddEnemy(spawner, {static_cast<float>(i) - 1, 0, 3}, 1));
    std::vector<int> hits(3, 0);
    for (int i = 0; i < 3; ++i) {
        // Each subscription captures its own index by value and the counters by reference.
        // Counting hits, not just deaths, would also reveal an enemy that was struck twice.
        enemies[i]
            ->OnHitAsObservable()
            .Subscribe([&hits, i](const Vector3&) { ++hits[i]; })
            .AddTo(Subscriptions());
    }
    FixtureSource blast;
    blast.fraction = Fractions::Light;
    blast.position = {0, 0, 3};
    // The result is a vector of its own, separate from the spawner's list. The loop below may
    // therefore kill while it walks: the first death shortens the spawner's list but leaves these
    // three pointers in place.
    const std::vector<IDamageReceiver*> found = combat->GetTargetsInRange(blast, 3, true, true);
    ASSERT_EQ(found.size(), 3u);
    for (IDamageReceiver* receiver : found) {
        if (receiver->IsDead()) continue;
        receiver->MakeDamage(1, receiver->GetWorldPos(), Vector3::Forward());
    }
    EXPECT_EQ(hits, (std::vector<int>{1, 1, 1}));
    for (EnemyBase* enemy : enemies)
        EXPECT_TRUE(enemy->IsDead());
    // No frame has passed since the kills, which confirms that a death empties the list
    // immediately and that the loop really ran against a shrinking list.
    EXPECT_TRUE(spawner.enemies.Empty());
}

// The expected order is the soldier, then the spawner's enemies, then the crates. The enemy's
// priority 5 stays between two entries of 1, so nothing is sorted or filtered by priority, and
// GetTargetsPriority reports its values in that same order.
TEST_F(CombatTest, AnAreaSearchKeepsEnumerationOrderAndPriorityPlaysNoPart) {
    Player& soldier = SoldierAt({0, 0, 1});
    FixtureSpawner& spawner = AddSpawner();
    EnemyBase& enemy = AddEnemy(spawner, {1, 0, 0}, 10, 5);
    FixtureCrate& crate = AddCrate({-1, 0, 0}, 1);
    AddCrate({0, 0, 9});  // out of range
    FixtureSource barrel;
    barrel.fraction = Fractions::Neutral;
    barrel.look = Vector3::Zero();
    const std::vector<IDamageReceiver*> found = combat->GetTargetsInRange(barrel, 4, true, false);
    EXPECT_EQ(found, (std::vector<IDamageReceiver*>{&soldier, &enemy, &crate}));
    EXPECT_EQ(combat->GetTargetsPriority(barrel, 4), (std::vector<int>{1, 5, 1}));
}

// ---- The enemies by side ---------------------------------------------------------------------------
// Searches walk only the sides their source is hostile to; these are the moments that side index
// could be out of date in.

TEST_F(CombatTest, AnEnemyThatJoinsOrLeavesWithinAFrameIsSeenByTheNextSearch) {
    Player& soldier = SoldierAt({0, 0, 0});
    FixtureSpawner& spawner = AddSpawner();
    EnemyBase& far = AddEnemy(spawner, {0, 0, 6});
    Step();
    // Searching once before the changes matters: any index kept by side is filled by now, so the
    // following searches would show it if it went stale.
    ASSERT_EQ(Best(soldier, 10), &far);
    // Same frame: a nearer one spawns, then leaves as a returned enemy does (its spawner lets it
    // go, it goes inactive), still alive.
    EnemyBase& near = AddEnemy(spawner, {0, 0, 2});
    EXPECT_EQ(Best(soldier, 10), &near);
    // The enemy leaves without dying, so no death event can announce it. The next search has to
    // notice the change in the spawner's list, still within the same frame.
    spawner.enemies.Remove(&near);
    near.GameObject().SetActive(false);
    EXPECT_EQ(Best(soldier, 10), &far);
    // A spawner registered later with its enemy already in play is walked too.
    FixtureSpawner& late = AddSpawner();
    EnemyBase& nearest = AddEnemy(late, {0, 0, 1});
    EXPECT_EQ(Best(soldier, 10), &nearest);
}

TEST_F(CombatTest, AnEnemyThatChangesSidesIsSeenOnItsNewSideAtOnce) {
    SoldierAt({0, 0, 20});
    FixtureSpawner& spawner = AddSpawner();
    EnemyBase& searcher = AddEnemy(spawner, {0, 0, 0});
    EnemyBase& turncoat = AddEnemy(spawner, {0, 0, 3});
    Step();
    EXPECT_EQ(Best(searcher, 10), nullptr);  // its own side only, the soldier out of range
    // Light is hostile to Dark, so the enemy at 3 m becomes a target with no step in between.
    // Turning back to Dark must remove it just as promptly, or a leftover entry on its former side
    // would still be found.
    turncoat.SetFraction(Fractions::Light);
    EXPECT_EQ(Best(searcher, 10), &turncoat);
    turncoat.SetFraction(Fractions::Dark);
    EXPECT_EQ(Best(searcher, 10), nullptr);
}

// The sides are mixed inside the spawners: Dark then Light in the first, Neutral then Dark in the
// second. Walking one side after another would group the two Dark enemies and break the expected
// order a, b, c, d.
TEST_F(CombatTest, ANeutralSearchWalksBothSidesInSpawnerOrder) {
    Player& soldier = SoldierAt({0, 0, 1});
    FixtureSpawner& first = AddSpawner();
    FixtureSpawner& second = AddSpawner();
    EnemyBase& a = AddEnemy(first, {1, 0, 0});
    EnemyBase& b = AddEnemy(first, {2, 0, 0});
    EnemyBase& c = AddEnemy(second, {-1, 0, 0});
    EnemyBase& d = AddEnemy(second, {-2, 0, 0});
    b.SetFraction(Fractions::Light);
    c.SetFraction(Fractions::Neutral);
    FixtureCrate& crate = AddCrate({0, 0, -1});
    FixtureSource barrel;
    barrel.fraction = Fractions::Neutral;
    barrel.look = Vector3::Zero();
    EXPECT_EQ(combat->GetTargetsInRange(barrel, 4, true, false),
              (std::vector<IDamageReceiver*>{&soldier, &a, &b, &c, &d, &crate}));
    // The soldier's side leaves out its own: the ally b, and himself.
    EXPECT_EQ(combat->GetTargets(soldier, 4), (std::vector<IDamageReceiver*>{&a, &c, &d, &crate}));
}

// ---- The death relays -----------------------------------------------------------------------------

TEST_F(CombatTest, DeathRelaysFollowTheCurrentChunksAliveEnemies) {
    // One list for each relay, filled in order of arrival, so the test can compare who was
    // reported and when as well as how many.
    std::vector<Actor*> any, last;
    combat->OnAnyActorDeath().Subscribe([&](Actor* const& a) { any.push_back(a); }).AddTo(Subscriptions());
    combat->OnLastActorDeath().Subscribe([&](Actor* const& a) { last.push_back(a); }).AddTo(Subscriptions());
    FixtureSpawner& spawner = AddSpawner();
    EnemyBase& first = AddEnemy(spawner, {0, 0, 4}, 1);
    EnemyBase& second = AddEnemy(spawner, {2, 0, 4}, 1);

    // The last alive enemy dies before spawning is over: only the any-death relay.
    first.Kill();
    // This leaves the spawner with nobody alive, but its completed flag is not set yet and more
    // enemies may follow. Being the last one alive is not enough for the last-death relay.
    second.Kill();
    EXPECT_EQ(any, (std::vector<Actor*>{&first, &second}));
    EXPECT_TRUE(last.empty());

    EnemyBase& third = AddEnemy(spawner, {0, 0, 6}, 1);
    EnemyBase& fourth = AddEnemy(spawner, {1, 0, 6}, 1);
    // From here on an empty list means the fight is over. The third death still leaves one enemy
    // alive and reports nothing as last; the fourth fires both relays, bringing the any-death
    // count from 2 to 4.
    spawner.completed.SetValue(true);
    third.Kill();
    EXPECT_TRUE(last.empty());
    fourth.Kill();
    EXPECT_EQ(any.size(), 4u);
    EXPECT_EQ(last, (std::vector<Actor*>{&fourth}));

    // A chunk that is no longer current relays nothing.
    FixtureSpawner& oldSpawner = spawner;
    // Added while its chunk is still current, so its death was being followed. The chunk change
    // has to end that, or the count would rise to 5.
    EnemyBase& straggler = AddEnemy(oldSpawner, {0, 0, 8}, 1);
    NewChunk();
    straggler.Kill();
    EXPECT_EQ(any.size(), 4u);
}

// ---- Points of interest ---------------------------------------------------------------------------

TEST_F(CombatTest, PointsOfInterestAreRelayedOnlyForTheCurrentChunkAndOnce) {
    std::vector<IPointOfInterest*> relayed;
    combat->OnPOITriggerAsObservable()
        .Subscribe([&](IPointOfInterest* const& p) { relayed.push_back(p); })
        .AddTo(Subscriptions());
    // The capture must exist before AddPoi, because the registration message is logged during that
    // call and would be missed otherwise.
    eng::LogCapture log;
    FixturePoi& barrel = AddPoi({1, 0, 2}, "Barrel");
    EXPECT_EQ(log.Count(eng::LogLevel::Warning, "POI Register: Barrel!!"), 1);
    barrel.Fire();
    EXPECT_EQ(log.Count(eng::LogLevel::Warning, "POI Trigger at!: (1.00, 0.00, 2.00)"), 1);
    EXPECT_EQ(relayed, (std::vector<IPointOfInterest*>{&barrel}));

    // Several levels later a point of interest of the current chunk is followed once, and the
    // old chunks' objects are not followed at all.
    Chunk& first = CurrentChunk();
    // Three changes of chunk, not one, so that subscriptions piling up from level to level would
    // show as repeated relays later on.
    NewChunk(true);
    NewChunk(true);
    Chunk& current = NewChunk(true);
    barrel.Fire();
    EXPECT_EQ(relayed.size(), 1u);
    auto* late = eng::GameObject::Create("LateDoor")->AddComponent<FixturePoi>();
    // Registers an object with a chunk that was left three changes ago. Its trigger must stay
    // silent as well, so following depends on the chunk being current and not on when the object
    // was added.
    first.RegisterLevelObject(*late);
    late->Fire();
    EXPECT_EQ(relayed.size(), 1u);
    FixturePoi& door = AddPoi({0, 0, 0}, "Door");
    // Fired once and expected once. The comparison of the whole list would fail on a second entry
    // for the door, and on a late one for the barrel.
    door.Fire();
    EXPECT_EQ(relayed, (std::vector<IPointOfInterest*>{&barrel, &door}));
    EXPECT_EQ(&CurrentChunk(), &current);

    // Without a current chunk nothing is followed.
    manager->CleanupCurrentChunk();
    door.Fire();
    EXPECT_EQ(relayed.size(), 2u);
}

// Compares addresses: the session must hand out the very managers the fixture works with, not
// others of the same type.
TEST_F(CombatTest, TheSessionFindsItsManagers) {
    EXPECT_EQ(manager->GetCombatManager(), combat);
    EXPECT_EQ(manager->GetTargetsManager(), targets);
}

}  // namespace
}  // namespace game::test
