// The aim rig over an animated pose: a bone the clip swings is pulled towards
// its target rotation by the rig's weight after the animator has written it; the
// weight eases at the blend speed; a disabled animator (a ragdoll's bones) is
// left alone.
#include <gtest/gtest.h>

#include <memory>
#include <string_view>

#include "engine/anim/AimRig.h"
#include "engine/anim/AnimTypes.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorLoader.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "tests/support/SetField.h"

namespace eng {
namespace {

// The arm hangs at 10 degrees the whole clip; the rig raises it to -90 (pointing ahead).
constexpr std::string_view kArm = R"({
  "states": [{"name": "Idle", "clip": "Idle"}],
  "clips": [{"name": "Idle", "length": 1, "loop": true,
             "curves": [{"path": "Arm", "property": "localRotation.x", "keys": [[0, 10], [1, 10]]}]}]
})";

class AimRigTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterAnimTypes();
        GameObject* root = GameObject::Create("Shooter");
        arm = &GameObject::Create("Arm", &root->Transform())->Transform();
        animator = root->AddComponent<Animator>();
        animator->SetController(AnimatorLoader::LoadController(kArm, "animators/Arm.json"));
        rig = root->AddComponent<AimRig>();
        test::SetField(*rig, "_animator", Ref<Animator>(animator));
        test::SetField(*rig, "_bones", std::vector<AimRigBone>{{Ref<Transform>(arm), Vector3(-90, 0, 0)}});
    }
    float ArmAngle() const { return Quaternion::Angle(arm->LocalRotation(), Quaternion::Euler({10, 0, 0})); }

    Engine engine;
    Transform* arm = nullptr;
    Animator* animator = nullptr;
    AimRig* rig = nullptr;
};

TEST_F(AimRigTest, TheWeightPullsTheAnimatedBoneTowardsItsTarget) {
    test::SetField(*rig, "_blendSpeed", 0.0f);
    struct Case {
        float weight;
        float degreesFromAnimated;
    } cases[] = {{0, 0}, {0.5f, 50}, {1, 100}, {2, 100}, {-1, 0}};
    for (const Case& c : cases) {
        rig->SetWeight(c.weight);
        engine.StepFrame(0.02f);
        EXPECT_NEAR(ArmAngle(), c.degreesFromAnimated, 0.05f) << "weight " << c.weight;
    }
}

TEST_F(AimRigTest, TheWeightEasesAtTheBlendSpeed) {
    test::SetField(*rig, "_blendSpeed", 5.0f);  // 0 to 1 in 0.2 s
    rig->SetWeight(1);
    engine.StepFrame(0.1f);
    EXPECT_NEAR(rig->Weight(), 0.5f, 1e-4);
    EXPECT_NEAR(ArmAngle(), 50, 0.05f);
    engine.StepFrame(0.1f);
    engine.StepFrame(0.1f);
    EXPECT_FLOAT_EQ(rig->Weight(), 1);
    rig->SetWeightImmediate(0);
    engine.StepFrame(0.1f);
    EXPECT_NEAR(ArmAngle(), 0, 0.05f);
}

TEST_F(AimRigTest, ADisabledAnimatorLeavesTheBonesToWhoeverDrivesThem) {
    test::SetField(*rig, "_blendSpeed", 0.0f);
    rig->SetWeight(1);
    engine.StepFrame(0.02f);
    animator->SetEnabled(false);
    arm->SetLocalRotation(Quaternion::Euler({45, 0, 0}));  // the physics has the bone now
    engine.StepFrame(0.02f);
    engine.StepFrame(0.02f);
    EXPECT_NEAR(Quaternion::Angle(arm->LocalRotation(), Quaternion::Euler({45, 0, 0})), 0, 0.01f);
}

}  // namespace
}  // namespace eng
