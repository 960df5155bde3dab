// The run's invariants on small scenes: a transform that is not a number is
// found and named wherever it sits in play (and ignored while it waits in a
// pool), a pool that keeps growing is caught at its bound while rent, return,
// rent again does not grow it, and a run that never reaches a session is stuck.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/core/TypeRegistry.h"
#include "game/core/Pool.h"
#include "game/debug/RunInvariants.h"

namespace game {
namespace {

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

class Shell : public PoolableObject {};

class RunInvariantsTest : public ::testing::Test {
protected:
    // Shell exists only in this test, so it has to be registered here before a test adds it to an
    // object.
    void SetUp() override { eng::TypeRegistry::Component<Shell>("Shell"); }
    eng::Engine engine;
};

// Table test: each row breaks one part of the deepest object's transform and expects the message
// to give the whole path from the root, Level/Crate/Plank, not just the object's own name.
TEST_F(RunInvariantsTest, ATransformThatIsNotANumberIsNamedWithItsPath) {
    struct Case {
        const char* what;
        // The lambdas capture nothing, so they convert to plain function pointers.
        void (*breakIt)(eng::Transform&);
        const char* expected;
    };
    const std::vector<Case> cases{
        {"position",
         [](eng::Transform& t) {
             t.SetLocalPosition({1, kNaN, 0});
         },
         "the position of Level/Crate/Plank is not a number"},
        {"rotation",
         [](eng::Transform& t) {
             t.SetLocalRotation({kNaN, 0, 0, 1});
         },
         "the rotation of Level/Crate/Plank is not a number"},
        {"scale",
         [](eng::Transform& t) {
             // Infinity is reported with the same wording as NaN, so the check has to test for
             // finite values and not for NaN alone.
             t.SetLocalScale({1, 1, kInf});
         },
         "the scale of Level/Crate/Plank is not a number"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        eng::GameObject* level = eng::GameObject::Create("Level");
        eng::GameObject* crate = eng::GameObject::Create("Crate", &level->Transform());
        eng::GameObject* plank = eng::GameObject::Create("Plank", &crate->Transform());
        // A fresh checker per row keeps one row's findings out of the next, and the check before
        // the damage shows that the scene itself breaks nothing.
        RunInvariants invariants;
        EXPECT_FALSE(invariants.Check(engine));
        c.breakIt(plank->Transform());
        const auto broken = invariants.Check(engine);
        ASSERT_TRUE(broken);
        // rfind with position 0 can match only at the start, so a result of 0 means the message
        // begins with the expected text; whatever follows it is left open and printed on failure.
        EXPECT_EQ(broken->rfind(c.expected, 0), 0u) << *broken;
        // Out of play (an idle pooled piece waits inactive) it is nobody's concern.
        crate->SetActive(false);
        // It is the parent that was switched off, so the check has to skip an inactive object's
        // whole subtree. The second Check in the message runs only when the expectation fails,
        // which is the one case where there is a value to dereference.
        EXPECT_FALSE(invariants.Check(engine)) << *invariants.Check(engine);
        eng::Destroy(level);
        engine.StepFrame(0.02f);
    }
}

TEST_F(RunInvariantsTest, APoolIsBoundedWhileRentReturnRentAgainDoesNotGrowIt) {
    // The prototype stays outside the scene and is owned by this local, which must outlive the
    // rents below because the pool is given just a raw pointer to it.
    auto prototypeRoot = eng::GameObject::CreateDetached("Shell");
    Shell* prototype = prototypeRoot->AddComponent<Shell>();
    Pool* pool = eng::GameObject::Create("Pool")->AddComponent<Pool>();
    RunInvariants::Limits limits;
    limits.maxPoolInstances = 3;
    RunInvariants invariants(limits);

    // Each shell goes back before the next rent, so the pool can hand out the same instance ten
    // times. An idle instance still counts as live, which is why both numbers are 1 afterwards.
    for (int life = 0; life < 10; ++life) {
        PoolableObject* shell = pool->CreateObject(prototype, nullptr);
        ASSERT_NE(shell, nullptr);
        shell->ReturnToPool();
    }
    ASSERT_EQ(pool->Sizes().size(), 1u);
    EXPECT_EQ(pool->Sizes()[0].live, 1) << "ten lives of one instance";
    EXPECT_EQ(pool->Sizes()[0].idle, 1);
    EXPECT_FALSE(invariants.Check(engine));

    std::vector<PoolableObject*> rented;
    // The first rent takes the idle shell and the other three need new ones: 1 + 3 = 4 live, 0
    // idle, one over the limit of 3.
    for (int i = 0; i < 4; ++i)
        rented.push_back(pool->CreateObject(prototype, nullptr));
    EXPECT_EQ(pool->Sizes()[0].live, 4);
    EXPECT_EQ(pool->Sizes()[0].idle, 0);
    const auto broken = invariants.Check(engine);
    ASSERT_TRUE(broken);
    EXPECT_EQ(*broken, "the pool of Shell holds 4 instances (0 idle), more than 3");

    // An instance destroyed outside the pool no longer counts.
    eng::Destroy(&rented.back()->GameObject());
    // 4 - 1 = 3, exactly the limit, which is still allowed. The count drops straight after
    // Destroy, with no frame in between.
    EXPECT_EQ(pool->Sizes()[0].live, 3);
    EXPECT_FALSE(invariants.Check(engine));
}

TEST_F(RunInvariantsTest, ARunThatNeverReachesASessionIsStuck) {
    RunInvariants::Limits limits;
    limits.maxStartUp = 1;
    RunInvariants invariants(limits);
    // 40 frames of 0.02 s make 0.8 s, still inside the one second allowed for starting up.
    for (int frame = 0; frame < 40; ++frame) {
        engine.StepFrame(0.02f);
        EXPECT_FALSE(invariants.Check(engine)) << "frame " << frame;
    }
    // 20 more frames bring the run to 60 * 0.02 = 1.2 s. No check runs during them, so the wait
    // has to be measured in elapsed time and not in the number of checks.
    for (int frame = 0; frame < 20; ++frame)
        engine.StepFrame(0.02f);
    const auto broken = invariants.Check(engine);
    ASSERT_TRUE(broken);
    EXPECT_EQ(broken->rfind("no game session 1.2", 0), 0u) << *broken;
}

TEST_F(RunInvariantsTest, ATimeScaleOrPhysicsStepOutOfRangeIsCaught) {
    RunInvariants invariants;
    // Comparisons with NaN are false, so a plain "below the minimum or above the maximum" test
    // would let this value through.
    eng::Time::State().fixedDeltaTime = kNaN;
    auto broken = invariants.Check(engine);
    ASSERT_TRUE(broken);
    EXPECT_EQ(broken->rfind("the physics step is", 0), 0u) << *broken;
    // The step is put back to a good value first; otherwise the next check could name the step
    // again instead of the time scale.
    eng::Time::State().fixedDeltaTime = 0.02f;
    eng::Time::State().timeScale = kInf;
    broken = invariants.Check(engine);
    ASSERT_TRUE(broken);
    EXPECT_EQ(broken->rfind("the time scale is", 0), 0u) << *broken;
}

}  // namespace
}  // namespace game
