// Pushes on a limp body: the chosen bone takes the push divided by the time
// scale (never by less than 0.01, so drawing and ads at scale 0 throw at a
// finite speed), the others a share of it, and no bone leaves faster than the
// limit.
#include <gtest/gtest.h>

#include <cmath>

#include "CharacterFixture.h"
#include "engine/core/Time.h"
#include "engine/physics/Rigidbody.h"
#include "game/actors/ragdoll/ActorRagdoll.h"
#include "game/actors/visual/ActorVisualBase.h"
#include "game/actors/visual/ActorVisualControllerBase.h"
#include "tests/support/SetField.h"

namespace game::testing {
namespace {

using eng::Vector3;

class RagdollPushTest : public CharacterFixture {
protected:
    void SetUp() override {
        CharacterFixture::SetUp();
        actor = Spawn("templates/enemies/EnemyRifleman");
        ASSERT_NE(actor, nullptr);
        ragdoll = actor->VisualController()->Visual().Value()->ActorRagdoll();
        ASSERT_NE(ragdoll, nullptr);
        // The values of the push rules as designed, whatever a look authors.
        eng::test::SetField(*ragdoll, "_pushUpForceAmount", 20.0f);
        eng::test::SetField(*ragdoll, "_pushSecondaryMultiplier", 0.1f);
        eng::test::SetField(*ragdoll, "_pushUpSecondaryMultiplier", 0.7f);
        eng::test::SetField(*ragdoll, "_maxVelocity", 100.0f);
        actor->Kill();
        ASSERT_TRUE(ragdoll->InRagDollState().Value());
    }
    void TearDown() override {
        eng::Time::SetTimeScale(1);
        CharacterFixture::TearDown();
    }
    void Still() {
        for (const auto& body : ragdoll->Rigidbodies()) {
            body->SetVelocity(Vector3::Zero());
            body->SetAngularVelocity(Vector3::Zero());
        }
    }
    static void ExpectNear(const Vector3& actual, const Vector3& expected, const char* what) {
        EXPECT_NEAR(actual.x, expected.x, 1e-3) << what;
        EXPECT_NEAR(actual.y, expected.y, 1e-3) << what;
        EXPECT_NEAR(actual.z, expected.z, 1e-3) << what;
    }

    Actor* actor = nullptr;
    ActorRagdoll* ragdoll = nullptr;
};

TEST_F(RagdollPushTest, TheChosenBoneTakesThePushOverTheTimeScaleTheOthersAShare) {
    struct Case {
        float timeScale;
        float force;
        Vector3 chosen;
        Vector3 others;
    } cases[] = {
        {1.0f, 5, {5, 20, 0}, {0.5f, 14, 0}},
        {0.5f, 5, {10, 40, 0}, {0.5f, 14, 0}},
        // At scale 0 the divisor is 0.01: (500, 2000, 0), then held to the 100 u/s limit.
        {0.0f, 5, Vector3(500, 2000, 0).Normalized() * 100, {0.5f, 14, 0}},
        // A push of 150 along x: the chosen bone is limited to 100 in the same direction.
        {1.0f, 150, Vector3(150, 20, 0).Normalized() * 100, {15, 14, 0}},
    };
    eng::Rigidbody* chosen = ragdoll->Rigidbodies()[1].Get();
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "time scale " << c.timeScale << ", force " << c.force);
        Still();
        ragdoll->PushRagdoll(chosen->WorldCenterOfMass(), Vector3::Right(), c.force, chosen, c.timeScale);
        ExpectNear(chosen->Velocity(), c.chosen, "chosen bone");
        for (const auto& body : ragdoll->Rigidbodies()) {
            if (body.Get() == chosen) continue;
            ExpectNear(body->Velocity(), c.others, body->GameObject().Name().c_str());
            EXPECT_LE(body->Velocity().Magnitude(), 100.0f + 1e-3f);
        }
    }
}

TEST_F(RagdollPushTest, APushWhileTheGameStandsStillIsFiniteAndLimited) {
    eng::Time::SetTimeScale(0);
    Still();
    ragdoll->PushRagdoll(ragdoll->Transform().Position(), Vector3::Forward(), 8);
    for (const auto& body : ragdoll->Rigidbodies()) {
        const Vector3 v = body->Velocity();
        EXPECT_TRUE(std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z));
        EXPECT_LE(v.Magnitude(), 100.0f + 1e-3f);
    }
}

TEST_F(RagdollPushTest, PartsBelowTheStopDepthAreHeld) {
    eng::Rigidbody* body = ragdoll->Rigidbodies()[0].Get();
    body->Transform().SetPosition({0, ragdoll->StopDepth() - 1, 0});
    body->SetVelocity({0, -5, 0});
    ragdoll->FixedUpdate();
    ExpectNear(body->Velocity(), Vector3::Zero(), "below the stop depth");
}

}  // namespace
}  // namespace game::testing
