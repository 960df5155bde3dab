// Rigid bodies: force modes, explosions, falling and landing, constraints, kinematic motion,
// compound bodies, collision callbacks and the layer collision matrix.
#include <gtest/gtest.h>

#include <cmath>

#include "PhysicsTestScene.h"
#include "engine/physics/Physics.h"
#include "engine/physics/SphereCollider.h"
#include "tests/engine/physics/TestLayers.h"

namespace eng::test {
namespace {

using RigidbodyTest = PhysicsScene;

struct ForceCase {
    const char* name;
    ForceMode mode;
    float expectedSpeed;  // after one step of a 2 kg body pushed with 4 along +x, no gravity
};

class ForceModeTest : public PhysicsScene, public ::testing::WithParamInterface<ForceCase> {};

TEST_P(ForceModeTest, ChangesVelocityAsTheModeSaysAfterOneStep) {
    GameObject* box = BodyBox("Box", {0, 5, -5}, {1, 1, 1}, false, 2);
    auto* body = box->GetComponent<Rigidbody>();
    body->SetUseGravity(false);
    body->AddForce({4, 0, 0}, GetParam().mode);
    Step();
    EXPECT_NEAR(body->Velocity().x, GetParam().expectedSpeed, 1e-5f);
    EXPECT_NEAR(body->Velocity().y, 0, 1e-6f);
    // The transform follows the body.
    EXPECT_NEAR(box->Transform().Position().x, GetParam().expectedSpeed * kStep, 1e-5f);
}

INSTANTIATE_TEST_SUITE_P(Modes, ForceModeTest,
                         ::testing::Values(ForceCase{"Impulse", ForceMode::Impulse, 4.0f / 2},
                                           ForceCase{"VelocityChange", ForceMode::VelocityChange, 4.0f},
                                           ForceCase{"Force", ForceMode::Force, 4.0f * kStep / 2},
                                           ForceCase{"Acceleration", ForceMode::Acceleration, 4.0f * kStep}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(RigidbodyTest, ForcesAtAPointAndTorquesTurnTheBody) {
    auto* body = BodyBox("Box", {0, 5, -5}, {1, 1, 1})->GetComponent<Rigidbody>();
    body->SetUseGravity(false);
    body->AddTorque({0, 3, 0}, ForceMode::VelocityChange);
    Step();
    EXPECT_NEAR(body->AngularVelocity().y, 3 * std::exp(-0.05f * kStep), 1e-3f);  // angular drag 0.05

    body->SetAngularVelocity(Vector3::Zero());
    body->AddForceAtPosition({0, 0, 1}, body->WorldCenterOfMass() + Vector3(0.5f, 0, 0), ForceMode::Impulse);
    Step();
    EXPECT_NEAR(body->Velocity().z, 1, 1e-4f);
    EXPECT_LT(body->AngularVelocity().y, -1);  // a push at +x toward +z turns it about -y
}

TEST_F(RigidbodyTest, AnExplosionPushesAwayFromItsCentreAndFallsOffWithDistance) {
    auto make = [&](const char* name, Vector3 at) {
        auto* body = BodyBox(name, at, {1, 1, 1})->GetComponent<Rigidbody>();
        body->SetUseGravity(false);
        return body;
    };
    const Vector3 blast{0, 5, -5};
    Rigidbody* near = make("Near", blast + Vector3(2, 0, 0));
    Rigidbody* far = make("Far", blast + Vector3(0, 0, -4));
    Rigidbody* beyond = make("Beyond", blast + Vector3(-7, 0, 0));
    for (Rigidbody* body : {near, far, beyond})
        body->AddExplosionForce(10, blast, 5, 0, ForceMode::Impulse);
    Step();
    // The nearest faces are 1.5 and 3.5 away: 10 x (1 - 1.5 / 5) and 10 x (1 - 3.5 / 5).
    EXPECT_NEAR(near->Velocity().x, 7, 1e-3f);
    EXPECT_NEAR(far->Velocity().z, -3, 1e-3f);
    EXPECT_NEAR(near->Velocity().z, 0, 1e-4f);
    EXPECT_EQ(beyond->Velocity(), Vector3::Zero());

    // The upwards modifier lowers the blast for the direction, so a level body flies up too.
    near->SetVelocity(Vector3::Zero());
    near->AddExplosionForce(10, near->WorldCenterOfMass() - Vector3(2, 0, 0), 5, 1, ForceMode::Impulse);
    Step();
    EXPECT_GT(near->Velocity().x, 0);
    EXPECT_GT(near->Velocity().y, 0);
}

TEST_F(RigidbodyTest, ADynamicBoxFallsLandsOnTheGroundAndDrivesItsTransform) {
    GameObject* box = BodyBox("Box", {3, 5, 3}, {1, 1, 1});
    auto* recorder = box->AddComponent<CallbackRecorder>();
    auto* groundRecorder = ground->AddComponent<CallbackRecorder>();
    Step(1);
    box->Transform().SetHasChanged(false);
    Step(9);
    EXPECT_LT(box->Transform().Position().y, 5);
    EXPECT_LT(box->GetComponent<Rigidbody>()->Velocity().y, -1);
    EXPECT_TRUE(box->Transform().HasChanged());  // a fall is a move like any other
    Step(140);
    EXPECT_NEAR(box->Transform().Position().y, 0.5f, 0.02f);
    EXPECT_NEAR(box->GetComponent<Rigidbody>()->Velocity().Magnitude(), 0, 0.05f);

    // One enter for the landing, on both sides, however long it rests.
    ASSERT_EQ(recorder->events, (std::vector<std::string>{"collide:Ground"}));
    ASSERT_EQ(groundRecorder->events, (std::vector<std::string>{"collide:Box"}));
    const Collision& hit = recorder->collisions.front();
    EXPECT_EQ(hit.collider, ground->GetComponent<BoxCollider>());
    EXPECT_EQ(hit.rigidbody, nullptr);
    EXPECT_FALSE(hit.contacts.empty());
    EXPECT_GT(hit.contacts.front().normal.y, 0.99f);  // from the ground toward the box
    EXPECT_GT(hit.relativeVelocity.y, 5);             // the ground rushed up at about 6 m/s
    EXPECT_GT(hit.impulse.y, 0);
    const Collision& seen = groundRecorder->collisions.front();
    EXPECT_EQ(seen.rigidbody, box->GetComponent<Rigidbody>());
    EXPECT_LT(seen.contacts.front().normal.y, -0.99f);
}

TEST_F(RigidbodyTest, MoreBodiesRestOnTheGroundThanTheContactPoolsHold) {
    // Past the pools, contacts come from the heap: every box still lands and reports it.
    const int count = PhysicsWorld::kContactPoolSize + 100;
    std::vector<CallbackRecorder*> recorders;
    for (int i = 0; i < count; ++i) {
        // Rows of 40 on the half of the ground before the wall.
        const float x = -9.75f + 0.5f * static_cast<float>(i % 40);
        const float z = -9.75f + 0.5f * static_cast<float>(i / 40);
        recorders.push_back(
            BodyBox("Box", {x, 0.5f, z}, {0.3f, 0.3f, 0.3f})->AddComponent<CallbackRecorder>());
    }
    Step(50);
    int landed = 0;
    for (const CallbackRecorder* recorder : recorders) {
        const bool resting = std::abs(recorder->GameObject().Transform().Position().y - 0.15f) < 0.02f;
        if (resting && recorder->events == std::vector<std::string>{"collide:Ground"}) ++landed;
    }
    EXPECT_EQ(landed, count);
}

TEST_F(RigidbodyTest, MovingADynamicBodysTransformTeleportsIt) {
    GameObject* box = BodyBox("Box", {3, 0.5f, 3}, {1, 1, 1});
    Step(5);
    box->Transform().SetPosition({-3, 4, -3});
    Step();
    EXPECT_NEAR(box->Transform().Position().x, -3, 1e-4f);
    EXPECT_LT(box->Transform().Position().y, 4);
    EXPECT_GT(box->Transform().Position().y, 3.9f);
}

TEST_F(RigidbodyTest, FrozenAxesDoNotMove) {
    auto* body = BodyBox("Box", {3, 5, 3}, {1, 1, 1})->GetComponent<Rigidbody>();
    body->SetConstraints(RigidbodyConstraints::FreezePositionY | RigidbodyConstraints::FreezeRotation);
    body->AddForce({1, 0, 0}, ForceMode::VelocityChange);
    body->AddTorque({0, 1, 0}, ForceMode::VelocityChange);
    Step(10);
    EXPECT_NEAR(body->Transform().Position().y, 5, 1e-5f);
    EXPECT_GT(body->Transform().Position().x, 3.1f);
    EXPECT_EQ(body->AngularVelocity(), Vector3::Zero());
}

TEST_F(RigidbodyTest, AKinematicBodyMovesToItsTargetAndPushesWhatItMeets) {
    GameObject* pusher = BodyBox("Pusher", {3, 0.5f, 3}, {1, 1, 1}, true);
    GameObject* crate = BodyBox("Crate", {4.2f, 0.5f, 3}, {1, 1, 1});
    Step(5);
    auto* body = pusher->GetComponent<Rigidbody>();
    for (int i = 1; i <= 10; ++i) {
        body->MovePosition({3 + 0.05f * i, 0.5f, 3});
        Step();
    }
    EXPECT_NEAR(pusher->Transform().Position().x, 3.5f, 1e-4f);
    EXPECT_GT(crate->Transform().Position().x, 4.45f);
    EXPECT_EQ(body->Velocity().y, 0);
}

TEST_F(RigidbodyTest, CollidersOfAnObjectAndItsChildrenFormOneBody) {
    GameObject* dumbbell = BodyBox("Dumbbell", {3, 5, 3}, {1, 1, 1}, false, 3);
    GameObject* weight = GameObject::Create("Weight", &dumbbell->Transform());
    weight->Transform().SetLocalPosition({2, 0, 0});
    weight->AddComponent<SphereCollider>()->SetRadius(0.5f);
    auto* body = dumbbell->GetComponent<Rigidbody>();
    // The centre of mass lies between the cube (volume 1) and the ball (volume 0.52).
    const float ball = 4.0f / 3.0f * Mathf::PI * 0.125f;
    EXPECT_NEAR(body->WorldCenterOfMass().x, 3 + 2 * ball / (1 + ball), 1e-4f);
    Step(150);
    // It fell as one piece: the child kept its offset and rests on the ground as well.
    EXPECT_NEAR(Vector3::Distance(weight->Transform().Position(), dumbbell->Transform().Position()), 2,
                1e-3f);
    EXPECT_NEAR(weight->Transform().Position().y, 0.5f, 0.05f);
    EXPECT_NEAR(dumbbell->Transform().Position().y, 0.5f, 0.05f);

    // Without its body the colliders are static: they stay where they are.
    Destroy(body);
    Step(10);
    EXPECT_NEAR(dumbbell->Transform().Position().y, 0.5f, 0.05f);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(weight->Transform().Position() + Vector3(0, 5, 0), Vector3::Down(), hit));
    EXPECT_EQ(&hit.collider->GameObject(), weight);
    EXPECT_EQ(hit.rigidbody, nullptr);
}

TEST_F(RigidbodyTest, TheCollisionMatrixLetsLayersPassThroughEachOther) {
    World().SetLayerCollision(test::TestLayers::Enemy, test::TestLayers::Ground, false);
    GameObject* ghost = BodyBox("Ghost", {3, 2, 3}, {1, 1, 1});
    ghost->SetLayer(test::TestLayers::Enemy);
    GameObject* crate = BodyBox("Crate", {-3, 2, 3}, {1, 1, 1});
    Step(60);
    EXPECT_LT(ghost->Transform().Position().y, -2);
    EXPECT_NEAR(crate->Transform().Position().y, 0.5f, 0.05f);
    EXPECT_FALSE(World().GetLayerCollision(test::TestLayers::Ground, test::TestLayers::Enemy));
    EXPECT_TRUE(World().GetLayerCollision(test::TestLayers::Ground, test::TestLayers::Player));
}

TEST_F(RigidbodyTest, ABodyOnAnInactiveObjectKeepsItsSettingsUntilItEntersTheWorld) {
    GameObject* box = BodyBox("Box", {3, 5, 3}, {1, 1, 1});
    box->SetActive(false);
    auto* body = box->GetComponent<Rigidbody>();
    body->SetUseGravity(false);
    body->SetVelocity({1, 0, 0});
    body->AddForce({100, 0, 0}, ForceMode::Impulse);  // ignored: not simulated
    Step();
    EXPECT_EQ(box->Transform().Position(), Vector3(3, 5, 3));
    box->SetActive(true);
    Step();
    EXPECT_NEAR(body->Velocity().x, 1, 1e-5f);
    EXPECT_NEAR(box->Transform().Position().x, 3 + kStep, 1e-5f);
}

}  // namespace
}  // namespace eng::test

namespace eng::test {
namespace {

TEST_F(RigidbodyTest, AResetBodyStartsStillAlsoAfterItWasDisabledWhileMoving) {
    GameObject* box = BodyBox("Box", {0, 5, 0}, {1, 1, 1});
    auto* body = box->GetComponent<Rigidbody>();
    body->SetUseGravity(false);
    body->AddForce({3, 0, 0}, ForceMode::VelocityChange);
    Step();
    ASSERT_GT(body->Velocity().x, 2.9f);
    // Back to a pool while moving: the motion is kept for a re-enable unless it is reset.
    box->SetActive(false);
    body->ResetMotion();
    box->Transform().SetPosition({0, 5, 0});
    box->SetActive(true);
    Step(3);
    EXPECT_EQ(body->Velocity(), Vector3::Zero());
    EXPECT_NEAR(box->Transform().Position().x, 0, 1e-5f);
    // And a live body stops at once.
    body->AddForce({0, 0, 2}, ForceMode::VelocityChange);
    Step();
    body->ResetMotion();
    Step();
    EXPECT_EQ(body->Velocity(), Vector3::Zero());
}

}  // namespace
}  // namespace eng::test
