// Joints: a hinge holds its anchor together, a fixed joint holds a pose, a chain of character
// joints hangs as a rope, and a joint lets go safely when a body disappears.
#include <gtest/gtest.h>

#include <vector>

#include "PhysicsTestScene.h"
#include "engine/physics/CharacterJoint.h"
#include "engine/physics/FixedJoint.h"
#include "engine/physics/HingeJoint.h"
#include "tests/engine/physics/TestLayers.h"

namespace eng::test {
namespace {

using JointTest = PhysicsScene;

TEST_F(JointTest, AHingeKeepsTwoBodiesTogetherAtItsAnchor) {
    GameObject* post = BodyBox("Post", {0, 5, -5}, {0.2f, 0.2f, 0.2f}, true);
    // The door is 2 long and centred at x = 1, so its left end lies at x = 0, in the middle of the
    // kinematic post.
    GameObject* door = BodyBox("Door", {1, 5, -5}, {2, 0.2f, 0.2f});
    auto* hinge = door->AddComponent<HingeJoint>();
    hinge->SetConnectedBody(post->GetComponent<Rigidbody>());
    hinge->SetAnchor({-1, 0, 0});  // the door's left end, at the post
    hinge->SetAxis({0, 0, 1});
    // The joint is checked only after a frame has run. The connected anchor is expressed in the
    // post's space: the door's end (1 - 1, 5, -5) is the post's own position, hence zero.
    Step();
    ASSERT_TRUE(hinge->IsConnected());
    EXPECT_NEAR(Vector3::Distance(hinge->ConnectedAnchor(), Vector3::Zero()), 0, 1e-4f);

    // The lowest height over the whole second is kept, because a swinging door may be on its way
    // up again when the loop ends.
    float lowest = 5;
    for (int i = 0; i < 50; ++i) {
        Step();
        const Vector3 onDoor = door->Transform().TransformPoint(hinge->Anchor());
        const Vector3 onPost = post->Transform().TransformPoint(hinge->ConnectedAnchor());
        // Both anchors are taken to world space each frame. The solver may leave them up to 2 cm
        // apart.
        EXPECT_LT(Vector3::Distance(onDoor, onPost), 0.02f) << "frame " << i;
        lowest = std::min(lowest, door->Transform().Position().y);
    }
    // It swung down about the hinge instead of falling, and only about the hinge's axis.
    EXPECT_LT(lowest, 4.5f);
    EXPECT_NEAR(door->Transform().Position().z, -5, 1e-3f);
    // The angle is in degrees, and its sign depends on the axis, so only its size is checked.
    EXPECT_GT(std::fabs(hinge->Angle()), 20);
}

TEST_F(JointTest, HingeLimitsStopTheSwing) {
    GameObject* door = BodyBox("Door", {1, 5, -5}, {2, 0.2f, 0.2f});
    auto* hinge = door->AddComponent<HingeJoint>();  // tied to the world
    hinge->SetAnchor({-1, 0, 0});
    hinge->SetAxis({0, 0, 1});
    hinge->SetUseLimits(true);
    hinge->SetLimits(-30, 30);
    Step(100);
    // Three degrees past the limit are allowed for the solver's give.
    EXPECT_LT(std::fabs(hinge->Angle()), 33);
    // The door's centre is 1 from the hinge, so at 35 degrees it has dropped sin(35) = 0.574. With
    // the 5 percent margin the height must stay above about 4.4.
    EXPECT_GT(door->Transform().Position().y, 5 - 1.05f * std::sin(35 * Mathf::Deg2Rad));
}

TEST_F(JointTest, AFixedJointHoldsABodyInPlace) {
    GameObject* lamp = BodyBox("Lamp", {2, 6, -5}, {0.5f, 0.5f, 0.5f});
    // No connected body is set, so the joint ties the lamp to the world where it stands.
    lamp->AddComponent<FixedJoint>();
    Step(60);
    EXPECT_LT(Vector3::Distance(lamp->Transform().Position(), Vector3(2, 6, -5)), 0.01f);
}

TEST_F(JointTest, CharacterJointsMakeARopeThatHangsFromItsAnchor) {
    GameObject* hook = BodyBox("Hook", {0, 8, -5}, {0.2f, 0.2f, 0.2f}, true);
    std::vector<GameObject*> links;
    // Holds the body the next link is tied to: the hook first, then each link in turn.
    Rigidbody* previous = hook->GetComponent<Rigidbody>();
    for (int i = 0; i < 5; ++i) {
        // Links lie horizontally at first; the rope falls into a hanging line.
        GameObject* link =
            BodyBox("Link" + std::to_string(i), {0.5f + i, 8, -5}, {1, 0.1f, 0.1f}, false, 0.2f);
        auto* joint = link->AddComponent<CharacterJoint>();
        joint->SetConnectedBody(previous);
        // Link i is 1 long and centred at x = 0.5 + i, so this end lies at x = i, exactly where
        // the link before it ends, or at the hook for the first one. The joints start without any
        // gap.
        joint->SetAnchor({-0.5f, 0, 0});
        joint->SetLimits(-30, 30, 60, 60);
        previous = link->GetComponent<Rigidbody>();
        links.push_back(link);
    }
    Step(200);
    for (size_t i = 0; i < links.size(); ++i) {
        auto* joint = links[i]->GetComponent<CharacterJoint>();
        const Vector3 a = links[i]->Transform().TransformPoint(joint->Anchor());
        // The connected anchor is in the other body's space and so goes through that body's
        // transform; the two points should coincide.
        const Vector3 b = joint->ConnectedBody()->Transform().TransformPoint(joint->ConnectedAnchor());
        EXPECT_LT(Vector3::Distance(a, b), 0.05f) << "link " << i;
    }
    // The free end hangs well below the hook and each link lower than the one before.
    EXPECT_LT(links.back()->Transform().Position().y, 5);
    for (size_t i = 1; i < links.size(); ++i) {
        // A link may be up to 5 cm above the one before it, so a little movement does not fail the
        // test.
        EXPECT_LT(links[i]->Transform().Position().y, links[i - 1]->Transform().Position().y + 0.05f);
    }
}

TEST_F(JointTest, AJointLetsGoWhenItsConnectedBodyIsDestroyed) {
    GameObject* post = BodyBox("Post", {0, 5, -5}, {0.2f, 0.2f, 0.2f}, true);
    GameObject* sign = BodyBox("Sign", {0, 4, -5}, {0.5f, 0.5f, 0.5f});
    auto* joint = sign->AddComponent<FixedJoint>();
    joint->SetConnectedBody(post->GetComponent<Rigidbody>());
    Step(10);
    // Shows that the joint carried the sign while the post existed; without this, the fall below
    // would prove nothing.
    EXPECT_NEAR(sign->Transform().Position().y, 4, 0.01f);
    Destroy(post);
    Step(60);
    // The joint outlives the body it was tied to and must report itself as disconnected. The post
    // pointer is not used again after Destroy.
    EXPECT_FALSE(joint->IsConnected());
    EXPECT_LT(sign->Transform().Position().y, 1);
}

TEST_F(JointTest, ANestedRagdollCollapsesAsOneAndReturnsToItsPose) {
    // Bones are nested objects, each with its own body, collider and joint to its parent bone.
    struct Bone {
        const char* name;
        // Index of the parent bone in the list, or -1 for the root. A parent must come before its
        // children, because the loop looks it up among the objects already made.
        int parent;
        Vector3 local;
        Vector3 size;
    };
    const std::vector<Bone> bones = {{"Hips", -1, {0, 1.2f, -5}, {0.4f, 0.3f, 0.3f}},
                                     {"Spine", 0, {0, 0.45f, 0}, {0.4f, 0.6f, 0.3f}},
                                     {"Head", 1, {0, 0.5f, 0}, {0.25f, 0.25f, 0.25f}},
                                     {"LegL", 0, {-0.12f, -0.6f, 0}, {0.15f, 0.8f, 0.15f}},
                                     {"LegR", 0, {0.12f, -0.6f, 0}, {0.15f, 0.8f, 0.15f}}};
    std::vector<GameObject*> objects;
    for (const Bone& bone : bones) {
        Transform* parent = bone.parent < 0 ? nullptr : &objects[bone.parent]->Transform();
        GameObject* go = Box(bone.name, Vector3::Zero(), bone.size, test::TestLayers::Enemy, parent);
        // Box places the object at a world position, so the offset from the parent bone is set
        // afterwards and replaces it.
        go->Transform().SetLocalPosition(bone.local);
        auto* body = go->AddComponent<Rigidbody>();
        // Kinematic bones hold the pose until the ragdoll is switched on.
        body->SetIsKinematic(true);
        if (parent) {
            auto* joint = go->AddComponent<CharacterJoint>();
            joint->SetConnectedBody(parent->GameObject().GetComponent<Rigidbody>());
            // Puts the anchor at the end of the bone that faces its parent. The spine sits above
            // the hips and gets -0.3, its bottom; a leg sits below them and gets +0.4, its top.
            joint->SetAnchor({0, bone.size.y * 0.5f * (bone.local.y > 0 ? -1.0f : 1.0f), 0});
            joint->SetAxis({0, 1, 0});
            joint->SetSwingAxis({1, 0, 0});
        }
        objects.push_back(go);
    }
    std::vector<Vector3> pose;
    for (GameObject* go : objects)
        pose.push_back(go->Transform().LocalPosition());
    Step(5);
    for (size_t i = 0; i < objects.size(); ++i)
        EXPECT_EQ(objects[i]->Transform().LocalPosition(), pose[i]);

    // Ragdoll mode, with a push on the head.
    for (GameObject* go : objects)
        go->GetComponent<Rigidbody>()->SetIsKinematic(false);
    // Changes the velocity directly, whatever the mass, so the upright figure is sure to topple.
    objects[2]->GetComponent<Rigidbody>()->AddForceAtPosition({3, 0, 0}, objects[2]->Transform().Position(),
                                                              ForceMode::VelocityChange);
    Step(150);
    for (size_t i = 0; i < objects.size(); ++i) {
        const float y = objects[i]->Transform().Position().y;
        // A bone that fell through the ground, whose top is at y = 0, would fail here.
        EXPECT_GT(y, 0) << bones[i].name;
        EXPECT_LT(y, 0.6f) << bones[i].name;  // lying on the ground
        // The hips are the root and have no joint.
        if (auto* joint = objects[i]->GetComponent<CharacterJoint>()) {
            const Vector3 a = objects[i]->Transform().TransformPoint(joint->Anchor());
            const Vector3 b = joint->ConnectedBody()->Transform().TransformPoint(joint->ConnectedAnchor());
            EXPECT_LT(Vector3::Distance(a, b), 0.05f) << bones[i].name;
        }
    }

    // Animation mode: kinematic again and back in the stored pose, where it stays.
    for (size_t i = 0; i < objects.size(); ++i) {
        // The body becomes kinematic before its pose is written, so the simulation no longer
        // drives the bone. As dynamic bodies the bones moved apart from their parents, so each
        // local position must be restored, not just the root's. Identity is the right rotation
        // because no bone was turned when it was built.
        objects[i]->GetComponent<Rigidbody>()->SetIsKinematic(true);
        objects[i]->Transform().SetLocalPosition(pose[i]);
        objects[i]->Transform().SetLocalRotation(Quaternion::Identity());
    }
    Step(20);
    for (size_t i = 0; i < objects.size(); ++i) {
        // The nested kinematic bodies must not drift or be moved twice along with their parents.
        EXPECT_LT(Vector3::Distance(objects[i]->Transform().LocalPosition(), pose[i]), 1e-4f)
            << bones[i].name;
    }
}

}  // namespace
}  // namespace eng::test
