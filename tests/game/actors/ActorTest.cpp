/*
 * Checks how an actor's health, death, agent, collider, haptics and look direction answer to
 * damage, healing, moving states and reuse through the pool. The fixture installs a haptics
 * recorder, and MakeActor builds an actor from inline JSON, subscribes the fixture's vectors to
 * its health, death and hit streams and runs one frame. A test then acts on the actor and compares
 * its state with what the vectors and the recorder collected. The damage rules are a table run
 * through one parameterised test; the pool test rents its actor instead of calling MakeActor.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "BuildFromJson.h"
#include "engine/core/TypeRegistry.h"
#include "engine/math/Vector2Int.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/BoxCollider.h"
#include "engine/services/RecordingHaptics.h"
#include "engine/services/Services.h"
#include "game/actors/Actor.h"
#include "game/actors/ActorStats.h"
#include "game/core/Pool.h"
#include "game/services/VibrationsManager.h"

namespace game {
namespace {

using eng::HapticPattern;
using eng::Vector3;

class ActorTest : public ::testing::Test {
protected:
    void SetUp() override {
        // ActorDescription names its component types and its layer as text, so both sets of names
        // must be known before MakeActor builds anything.
        testing::RegisterTypesForTests();
        testing::UsePhysicsLayerNames(assets);
        auto recording = std::make_unique<eng::RecordingHaptics>();
        // The pointer is taken before the move because Services owns the recorder afterwards; it
        // is for use only until TearDown shuts the services down.
        haptics = recording.get();
        eng::Services::SetHaptics(std::move(recording));
        eng::GameObject::Create("Vibrations")->AddComponent<VibrationsManager>();
    }
    void TearDown() override {
        // The scene's objects go first, while the engine and the services they may use still
        // exist.
        engine.ActiveScene().DestroyAll();
        eng::Services::Shutdown();
    }

    /// An enemy-like actor: a body collider and an agent, medium impact on hits, heavy on death.
    static nlohmann::json ActorDescription(int health) {
        // The "ref:#" strings tie the Actor to the stats, collider and agent listed in the same
        // object. Enum fields are written as integers because JSON has no enum type.
        return {{"name", "Grunt"},
                {"layer", "Enemy"},
                {"components",
                 {{{"type", "ActorStats"}, {"_healthPoints", health}, {"_movementSpeed", 4.0}},
                  {{"type", "BoxCollider"}, {"size", {0.6, 1.8, 0.6}}},
                  {{"type", "NavMeshAgent"}},
                  {{"type", "Actor"},
                   {"_onHithHapticType", static_cast<int>(HapticPattern::MediumImpact)},
                   {"_onDeathHapticType", static_cast<int>(HapticPattern::HeavyImpact)},
                   {"_mainCollider", "ref:#BoxCollider"},
                   {"_navMeshAgent", "ref:#NavMeshAgent"},
                   {"_actorStats", "ref:#ActorStats"}}}}};
    }

    // Returns nullptr when the description does not build or holds no Actor, so callers assert on
    // the result first. Call it once per test: a second actor's events would land in the same
    // vectors.
    Actor* MakeActor(int health = 10) {
        eng::GameObject* object = testing::BuildFromJson(assets, ActorDescription(health));
        Actor* actor = object ? object->GetComponent<Actor>() : nullptr;
        if (!actor) return nullptr;
        // A pair is (current health, maximum): a hit of 3 on a fresh actor of 10 records (7, 10).
        actor->OnHealthPointsChangeAsObservable()
            .Subscribe([this](const eng::Vector2Int& v) { healthPairs.push_back(v); })
            .AddTo(subscriptions);
        actor->OnDeathAsObservable()
            .Subscribe([this](const Vector3& p) {
                deaths.push_back(p);
                // Deaths and hits share this list because two separate vectors could not show
                // which of the two came first.
                order.push_back('D');
            })
            .AddTo(subscriptions);
        actor->OnHitAsObservable()
            .Subscribe([this](const Vector3& p) {
                hits.push_back(p);
                order.push_back('H');
            })
            .AddTo(subscriptions);
        engine.StepFrame(0.02f);  // start: the death flag drives the agent and the collider from now on
        return actor;
    }

    // Declared first and so destroyed last, after the subscriptions.
    eng::Engine engine;
    eng::AssetDatabase assets;
    eng::RecordingHaptics* haptics = nullptr;
    eng::SubscriptionGroup subscriptions;
    std::vector<eng::Vector2Int> healthPairs;
    std::vector<Vector3> deaths;
    std::vector<Vector3> hits;
    std::vector<char> order;
};

// One row of the damage table: the input steps, then the state and event counts expected once all
// of them have run on an actor of 10 health.
struct DamageCase {
    const char* name;
    std::vector<int> damages;  ///< Applied in order at (1, 0, 0).
    int heal;                  ///< Applied after the damages (0: no heal).
    int health;
    bool dead;
    int deathEvents;
    int hitEvents;
    // Counted apart from hitEvents because a killing hit still publishes a hit but plays only the
    // death haptic: ExactKill expects one hit event, no medium impact and one heavy.
    int hitHaptics;
    int deathHaptics;
    bool agentAndColliderOn;
    friend void PrintTo(const DamageCase& c, std::ostream* os) { *os << c.name; }
};

class ActorDamageTest : public ActorTest, public ::testing::WithParamInterface<DamageCase> {};

// The last recorded pair is compared as well as the health value, so the stream must end on the
// same number that the property holds.
TEST_P(ActorDamageTest, HealthDeathAndHealFollowTheRules) {
    const DamageCase& c = GetParam();
    Actor* actor = MakeActor(10);
    ASSERT_NE(actor, nullptr);
    for (int damage : c.damages)
        actor->MakeDamage(damage, Vector3(1, 0, 0), Vector3(0, 0, -1));
    if (c.heal != 0) actor->Heal(c.heal);

    EXPECT_EQ(actor->HealthPoints().Value(), c.health);
    EXPECT_EQ(actor->IsDead(), c.dead);
    EXPECT_EQ(static_cast<int>(deaths.size()), c.deathEvents);
    EXPECT_EQ(static_cast<int>(hits.size()), c.hitEvents);
    EXPECT_EQ(haptics->Count(HapticPattern::MediumImpact), c.hitHaptics);
    EXPECT_EQ(haptics->Count(HapticPattern::HeavyImpact), c.deathHaptics);
    EXPECT_EQ(actor->NavMeshAgent()->Enabled(), c.agentAndColliderOn);
    EXPECT_EQ(actor->GameObject().GetComponent<eng::BoxCollider>()->Enabled(), c.agentAndColliderOn);
    ASSERT_FALSE(healthPairs.empty());
    EXPECT_EQ(healthPairs.back(), eng::Vector2Int(c.health, 10));
}

// OverkillStopsAtZeroAndDeadIgnoresMore goes 10 to 7, then to 0 rather than -8, and the final 2
// adds no event. NegativeDamageHealsUpToTheMaximum goes 10 to 7, then 12 capped to 10, and the
// healing step still counts as a hit with its haptic.
INSTANTIATE_TEST_SUITE_P(
    Table, ActorDamageTest,
    ::testing::Values(
        DamageCase{"HitBelowHealth", {3}, 0, 7, false, 0, 1, 1, 0, true},
        DamageCase{"OverkillStopsAtZeroAndDeadIgnoresMore", {3, 15, 2}, 0, 0, true, 1, 2, 1, 1, false},
        DamageCase{"ExactKill", {10}, 0, 0, true, 1, 1, 0, 1, false},
        DamageCase{"NegativeDamageHealsUpToTheMaximum", {3, -5}, 0, 10, false, 0, 2, 2, 0, true},
        DamageCase{"HealRevivesTheDead", {15}, 5, 5, false, 1, 1, 0, 1, true},
        DamageCase{"HealStopsAtTheMaximum", {4}, 50, 10, false, 0, 1, 1, 0, true}),
    [](const ::testing::TestParamInfo<DamageCase>& info) { return std::string(info.param.name); });

TEST_F(ActorTest, HitOnLivingActorPublishesPairAndHitAtTheDamagePosition) {
    Actor* actor = MakeActor(10);
    ASSERT_NE(actor, nullptr);
    // Drops whatever was recorded while MakeActor ran, so the exact comparison below sees only
    // this hit's pair.
    healthPairs.clear();
    actor->MakeDamage(3, Vector3(2, 1, 0), Vector3(0, 0, 1));
    EXPECT_EQ(healthPairs, (std::vector<eng::Vector2Int>{{7, 10}}));
    EXPECT_EQ(hits, (std::vector<Vector3>{{2, 1, 0}}));
    EXPECT_EQ(actor->GetLastDamagePos(), Vector3(2, 1, 0));
    EXPECT_EQ(actor->GetLastDamageDir(), Vector3(0, 0, 1));
}

// The actor stands at (4, 0, -2) and is hit at (4, 1, -2), so the two points cannot be confused in
// the death event.
TEST_F(ActorTest, DeathIsPublishedAtTheActorsPositionBeforeTheHit) {
    Actor* actor = MakeActor(5);
    ASSERT_NE(actor, nullptr);
    actor->Transform().SetPosition(Vector3(4, 0, -2));
    actor->MakeDamage(9, Vector3(4, 1, -2), Vector3(1, 0, 0));
    EXPECT_EQ(deaths, (std::vector<Vector3>{{4, 0, -2}}));
    EXPECT_EQ(order, (std::vector<char>{'D', 'H'}));
    EXPECT_FALSE(actor->CanStopMissile());
}

// After the kill the moving state still changes its value, as the last check shows, but it no
// longer switches the agent on.
TEST_F(ActorTest, MovingStatesDriveTheAgentAndADeadActorsAgentStaysOff) {
    Actor* actor = MakeActor();
    ASSERT_NE(actor, nullptr);
    eng::NavMeshAgent* agent = actor->NavMeshAgent();
    actor->SetMovingState(MovingStates::Seat);
    EXPECT_FALSE(agent->Enabled());
    actor->SetMovingState(MovingStates::Idle);
    EXPECT_TRUE(agent->Enabled());
    EXPECT_EQ(agent->Velocity(), Vector3::Zero());
    actor->SetMovingState(MovingStates::Charge);
    EXPECT_TRUE(agent->Enabled());

    actor->Kill();
    EXPECT_FALSE(agent->Enabled());
    actor->SetMovingState(MovingStates::Idle);
    EXPECT_FALSE(agent->Enabled()) << "a corpse must not get its agent back";
    actor->SetMovingState(MovingStates::Moving);
    EXPECT_FALSE(agent->Enabled());
    EXPECT_EQ(actor->MovingState().Value(), MovingStates::Moving);
}

TEST_F(ActorTest, RentingAKilledActorRevivesItAtFullHealth) {
    std::unique_ptr<eng::GameObject> prototype = testing::BuildDetached(assets, ActorDescription(10));
    ASSERT_NE(prototype, nullptr);
    eng::GameObject::Create("Pool")->AddComponent<Pool>();
    Pool* pool = Pool::Instance();
    auto* actor = pool->CreateObject<Actor>(prototype.get(), nullptr);
    ASSERT_NE(actor, nullptr);
    engine.StepFrame(0.02f);
    actor->MakeDamage(20);
    ASSERT_TRUE(actor->IsDead());
    ASSERT_FALSE(actor->NavMeshAgent()->Enabled());
    actor->ReturnToPool();

    // No frame runs between this rent and the checks, so the revival has to happen inside the rent
    // itself.
    auto* again = pool->CreateObject<Actor>(prototype.get(), nullptr);
    ASSERT_EQ(again, actor) << "the pool hands the same instance back";
    EXPECT_FALSE(again->IsDead());
    EXPECT_EQ(again->HealthPoints().Value(), 10);
    EXPECT_TRUE(again->NavMeshAgent()->Enabled());
    EXPECT_TRUE(again->GameObject().GetComponent<eng::BoxCollider>()->Enabled());
}

// The rotation stays on Right throughout, so a Forward result while moving can only come from the
// offset along z.
TEST_F(ActorTest, LookDirectionFollowsTheFrameOffsetWhileMoving) {
    Actor* actor = MakeActor();
    ASSERT_NE(actor, nullptr);
    actor->Transform().SetRotation(eng::Quaternion::LookRotation(Vector3::Right()));
    EXPECT_NEAR(Vector3::Distance(actor->GetLookDir(), Vector3::Right()), 0, 1e-5f);
    actor->SetMovingState(MovingStates::Moving);
    // Running a frame in the moving state first leaves the 0.5 shift as the movement measured by
    // the next one.
    engine.StepFrame(0.02f);
    actor->Transform().SetPosition(actor->Transform().Position() + Vector3(0, 0, 0.5f));
    engine.StepFrame(0.02f);
    EXPECT_NEAR(actor->FrameOffset().z, 0.5f, 1e-5f);
    EXPECT_NEAR(Vector3::Distance(actor->GetLookDir(), Vector3::Forward()), 0, 1e-5f);
}

}  // namespace
}  // namespace game
