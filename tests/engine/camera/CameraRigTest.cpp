// The camera rig end to end: brains choosing and blending between virtual cameras, shake, state
// selection and target groups, driven frame by frame through the engine.
#include <gtest/gtest.h>

#include <vector>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/camera/CameraBrain.h"
#include "engine/camera/CameraTypes.h"
#include "engine/camera/StateDrivenCamera.h"
#include "engine/camera/TargetGroup.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "tests/engine/math/MathTestHelpers.h"

namespace eng {
namespace {

void ExpectNear(Vector3 a, Vector3 b, float tolerance = 1e-3f) {
    EXPECT_TRUE(test::Near(a, b, tolerance));
}

// One engine with a main camera and a brain whose default blend is a one-second ease-in-out. With
// the usual 0.1 s step, a switch takes one frame at the old view and then ten frames of blending.
// The tests change virtual cameras and read the result off the main camera.
class CameraRigTest : public ::testing::Test {
protected:
    CameraRigTest() {
        RegisterCameraTypes();
        GameObject* main = GameObject::Create("Main Camera");
        camera = main->AddComponent<Camera>();
        camera->SetMain(true);
        brain = main->AddComponent<CameraBrain>();
        brain->SetDefaultBlend({CameraBlendStyle::EaseInOut, 1.0f});
    }

    VirtualCamera* MakeCamera(const char* name, Vector3 position, int priority, float fov = 60.0f) {
        GameObject* object = GameObject::Create(name);
        object->Transform().SetPosition(position);
        auto* vcam = object->AddComponent<VirtualCamera>();
        vcam->SetPriority(priority);
        vcam->SetFieldOfView(fov);
        return vcam;
    }

    void Step(int frames, float dt = 0.1f) {
        for (int i = 0; i < frames; ++i)
            engine.StepFrame(dt);
    }

    Vector3 Shown() const { return camera->Transform().Position(); }

    // As a member it is built before the constructor's body runs, which creates objects without
    // naming an engine.
    Engine engine;
    Camera* camera = nullptr;
    CameraBrain* brain = nullptr;
};

TEST_F(CameraRigTest, BrainBlendsToAHigherPriorityCameraAndBack) {
    VirtualCamera* low = MakeCamera("Low", {0, 0, 0}, 10, 40.0f);
    VirtualCamera* high = MakeCamera("High", {10, 0, 0}, 20, 60.0f);
    // Off before the first frame, so the low camera goes live first, and at once: there is no
    // earlier view to blend from.
    high->SetEnabled(false);
    Step(1);
    EXPECT_EQ(brain->ActiveVirtualCamera(), low);
    ExpectNear(Shown(), {0, 0, 0});
    EXPECT_FLOAT_EQ(camera->FieldOfView(), 40.0f);

    high->SetEnabled(true);
    Step(1);  // the switch frame still shows the old view
    EXPECT_EQ(brain->ActiveVirtualCamera(), high);
    EXPECT_TRUE(brain->IsBlending());
    ExpectNear(Shown(), {0, 0, 0});

    Step(5);  // half the blend: ease-in-out is exactly halfway at half time
    EXPECT_TRUE(brain->IsBlending());
    ExpectNear(Shown(), {5, 0, 0});
    EXPECT_NEAR(camera->FieldOfView(), 50.0f, 1e-2f);

    // Five frames finish the second half of the blend; the sixth leaves room for rounding in the
    // summed 0.1 s steps. After that the position must be exact.
    Step(6);
    EXPECT_FALSE(brain->IsBlending());
    EXPECT_EQ(Shown(), Vector3(10, 0, 0));
    EXPECT_FLOAT_EQ(camera->FieldOfView(), 60.0f);

    high->SetEnabled(false);
    Step(6);
    EXPECT_EQ(brain->ActiveVirtualCamera(), low);
    ExpectNear(Shown(), {5, 0, 0});
    Step(6);
    EXPECT_FALSE(brain->IsBlending());
    EXPECT_EQ(Shown(), Vector3(0, 0, 0));
}

// The custom entry covers A to B in that direction alone. Both cameras have priority 10, so each
// switch after the first is made by turning one off and on again, which makes it the latest to go
// live.
TEST_F(CameraRigTest, CutsJumpAndCustomBlendsApplyToTheirPair) {
    VirtualCamera* a = MakeCamera("A", {0, 0, 0}, 10);
    VirtualCamera* b = MakeCamera("B", {10, 0, 0}, 10);
    b->SetEnabled(false);
    brain->SetCustomBlends({{"A", "B", CameraBlendStyle::Cut, 0.0f}});
    Step(1);

    b->SetEnabled(true);  // equal priority: the camera that went live last wins
    Step(1);
    EXPECT_EQ(brain->ActiveVirtualCamera(), b);
    EXPECT_FALSE(brain->IsBlending());
    EXPECT_EQ(Shown(), Vector3(10, 0, 0));

    // B -> A has no custom entry: the default ease-in-out applies.
    a->SetEnabled(false);
    a->SetEnabled(true);
    Step(1);
    EXPECT_EQ(brain->ActiveVirtualCamera(), a);
    EXPECT_TRUE(brain->IsBlending());

    // A default cut jumps as well.
    brain->SetDefaultBlend({CameraBlendStyle::Linear, 0.0f});
    // The Linear default set above lasts zero seconds, which makes it a cut; B goes off and on to
    // be the latest again.
    b->SetEnabled(false);
    b->SetEnabled(true);
    Step(1);
    EXPECT_FALSE(brain->IsBlending());
    EXPECT_EQ(Shown(), Vector3(10, 0, 0));
}

// The blend back to A starts from the 3 units on screen, so half a second later the view is at 3 *
// 0.5 = 1.5. Starting from B's own place would give 5.
TEST_F(CameraRigTest, ChangingCamerasMidBlendStartsFromTheViewOnScreen) {
    MakeCamera("A", {0, 0, 0}, 10);
    VirtualCamera* b = MakeCamera("B", {10, 0, 0}, 20);
    b->SetEnabled(false);
    brain->SetDefaultBlend({CameraBlendStyle::Linear, 1.0f});
    Step(1);
    b->SetEnabled(true);
    Step(4);  // 0.3 s into the blend: 3 units along
    ExpectNear(Shown(), {3, 0, 0});
    b->SetEnabled(false);
    Step(1);  // the new blend starts where the view was, not at B
    ExpectNear(Shown(), {3, 0, 0});
    Step(5);
    ExpectNear(Shown(), {1.5f, 0, 0});
}

// How far a one-second linear blend gets in 0.5 s of frames at time scale 0.
float BlendAtTimeScaleZero(bool ignoreTimeScale) {
    Engine engine;
    GameObject* main = GameObject::Create("Main Camera");
    main->AddComponent<Camera>();
    auto* brain = main->AddComponent<CameraBrain>();
    brain->SetIgnoreTimeScale(ignoreTimeScale);
    brain->SetDefaultBlend({CameraBlendStyle::Linear, 1.0f});
    GameObject::Create("From")->AddComponent<VirtualCamera>();
    GameObject* to = GameObject::Create("To");
    to->Transform().SetPosition({10, 0, 0});
    auto* toCamera = to->AddComponent<VirtualCamera>();
    toCamera->SetEnabled(false);
    engine.StepFrame(0.1f);
    // Set after the first frame, so From is already live and the switch itself happens with scaled
    // time stopped. Six frames follow: one for the switch, then 0.5 s, which takes a blend that
    // ignores the time scale 5 of its 10 units.
    Time::SetTimeScale(0.0f);
    toCamera->SetEnabled(true);
    for (int i = 0; i < 6; ++i)
        engine.StepFrame(0.1f);
    return main->Transform().Position().x;
}

TEST(CameraBlendClockTest, BlendsStandStillAtTimeScaleZeroUnlessTheyIgnoreIt) {
    EXPECT_NEAR(BlendAtTimeScaleZero(false), 0.0f, 1e-4f);
    EXPECT_NEAR(BlendAtTimeScaleZero(true), 5.0f, 1e-3f);
}

// Runs one second at 30 frames a second in a new engine and returns where the main camera stood
// after each frame. The shake must show there and not in the virtual camera's own transform.
std::vector<Vector3> ShakePath(uint32_t seed, float amplitudeGain) {
    Engine engine;
    GameObject* main = GameObject::Create("Main Camera");
    main->AddComponent<Camera>();
    main->AddComponent<CameraBrain>();
    GameObject* object = GameObject::Create("Shaky");
    object->Transform().SetPosition({1, 2, 3});
    auto* vcam = object->AddComponent<VirtualCamera>();
    vcam->SetNoise(NoiseSettings::Handheld());
    vcam->SetNoiseSeed(seed);
    vcam->SetAmplitudeGain(amplitudeGain);
    vcam->SetFrequencyGain(2.0f);
    std::vector<Vector3> path;
    for (int i = 0; i < 30; ++i) {
        engine.StepFrame(1.0f / 30.0f);
        path.push_back(main->Transform().Position());
        // The shake rides on top of the pose and never drifts it.
        EXPECT_EQ(object->Transform().Position(), Vector3(1, 2, 3));
    }
    return path;
}

// The paths are compared exactly: the same seed must repeat every frame, another seed must differ
// somewhere. The lower bound on the largest offset rules out a shake too small to see.
TEST(CameraNoiseTest, ZeroAmplitudeIsStillAndAGainShakesTheSameWayForASeed) {
    for (const Vector3& p : ShakePath(7, 0.0f))
        EXPECT_EQ(p, Vector3(1, 2, 3));

    const std::vector<Vector3> first = ShakePath(7, 3.0f);
    const std::vector<Vector3> again = ShakePath(7, 3.0f);
    const std::vector<Vector3> other = ShakePath(8, 3.0f);
    EXPECT_EQ(first, again);
    EXPECT_NE(first, other);
    float largest = 0.0f;
    for (const Vector3& p : first)
        largest = std::max(largest, Vector3::Distance(p, {1, 2, 3}));
    EXPECT_GT(largest, 0.01f);
    // Handheld position octaves sum to 0.05 + 0.05 + 0.02 world units per unit of gain at most.
    EXPECT_LE(largest, 3.0f * 0.1f);
}

// Cutting by default lets each selection show in the very next frame. Value 9 is mapped to no
// camera and falls to the default one. The selector enables the chosen camera and disables the
// other two, so the brain picks it although all three have priority 10.
TEST_F(CameraRigTest, StateDrivenCameraFollowsItsValue) {
    brain->SetDefaultBlend({CameraBlendStyle::Cut, 0.0f});
    GameObject* rig = GameObject::Create("Rig");
    auto* selector = rig->AddComponent<StateDrivenCamera>();
    VirtualCamera* normal = MakeCamera("Normal", {0, 0, 0}, 10);
    VirtualCamera* finalKill = MakeCamera("FinalKill", {5, 0, 0}, 10);
    VirtualCamera* slowMo = MakeCamera("SlowMo", {0, 5, 0}, 10);
    selector->Map(0, *normal);
    selector->Map(1, *finalKill);
    selector->Map(2, *slowMo);
    selector->SetDefaultCamera(normal);

    struct Case {
        int value;
        VirtualCamera* expected;
    };
    for (const Case& c :
         {Case{1, finalKill}, Case{2, slowMo}, Case{0, normal}, Case{9, normal}, Case{1, finalKill}}) {
        selector->SetValue(c.value);
        Step(1);
        EXPECT_EQ(brain->ActiveVirtualCamera(), c.expected) << "value " << c.value;
        EXPECT_EQ(Shown(), c.expected->Transform().Position()) << "value " << c.value;
        for (VirtualCamera* v : {normal, finalKill, slowMo})
            EXPECT_EQ(v->Enabled(), v == c.expected);
    }

    // With an animator the selection follows its int parameter instead.
    auto controller = std::make_shared<AnimatorController>("Rig");
    AnimatorParameter eventType;
    eventType.name = "EventType";
    eventType.type = AnimatorParameterType::Int;
    ASSERT_GE(controller->AddParameter(eventType), 0);
    auto* animator = rig->AddComponent<Animator>();
    animator->SetController(controller);
    selector->SetAnimator(animator);
    selector->SetParameter("EventType");
    // The int parameter has not been set yet and selects Normal, although the last SetValue was 1:
    // the animator has taken over.
    Step(1);
    EXPECT_EQ(brain->ActiveVirtualCamera(), normal);
    animator->SetInteger("EventType", 2);
    Step(1);
    EXPECT_EQ(brain->ActiveVirtualCamera(), slowMo);
}

// The centre is (1 * 0 + 3 * 4) / (1 + 3) = 3. The radius has to reach the far side of each
// member: a needs 3 + 0.5 = 3.5 and b needs 1 + 2 = 3, so 3.5 wins. The member of weight 0 counts
// for neither, or the sphere would stretch to x = 100.
TEST_F(CameraRigTest, TargetGroupIsFramedAtItsWeightedCentre) {
    GameObject* a = GameObject::Create("a");
    GameObject* b = GameObject::Create("b");
    GameObject* ignored = GameObject::Create("ignored");
    a->Transform().SetPosition({0, 0, 0});
    b->Transform().SetPosition({4, 0, 0});
    ignored->Transform().SetPosition({100, 0, 0});
    GameObject* groupObject = GameObject::Create("Group");
    auto* group = groupObject->AddComponent<TargetGroup>();
    group->AddMember(a->Transform(), 1.0f, 0.5f);
    group->AddMember(b->Transform(), 3.0f, 2.0f);
    group->AddMember(ignored->Transform(), 0.0f);

    ExpectNear(group->Centre(), {3, 0, 0});
    const BoundingSphere sphere = group->Sphere();
    ExpectNear(sphere.centre, {3, 0, 0});
    EXPECT_NEAR(sphere.radius, 3.5f, 1e-4f);  // a is 3 away with radius 0.5

    VirtualCamera* vcam = MakeCamera("Follow", {0, 0, 0}, 10);
    vcam->SetFollow(&groupObject->Transform());
    vcam->SetLookAt(&groupObject->Transform());
    vcam->SetFollowOffset({0, 0, -10});
    // Without damping one frame brings the camera to the centre plus its offset, (3, 0, -10),
    // looking straight along z.
    vcam->SetDamping({0, 0, 0});
    Step(1);
    ExpectNear(Shown(), {3, 0, -10});
    ExpectNear(camera->Transform().Forward(), {0, 0, 1});

    Destroy(b);  // a dead member drops out of the centre
    Step(1);
    ExpectNear(group->Centre(), {0, 0, 0});
    ExpectNear(Shown(), {0, 0, -10});
}

// When the target moves by 4 on each axis, x arrives in one frame while y and z lag. The z goal is
// 4 - 10 = -6, also 4 units from its start, so equal damping must give y and z equal travel.
TEST_F(CameraRigTest, FollowDampingActsPerAxis) {
    GameObject* target = GameObject::Create("Target");
    VirtualCamera* vcam = MakeCamera("Follow", {0, 0, 0}, 10);
    vcam->SetFollow(&target->Transform());
    vcam->SetFollowOffset({0, 0, -10});
    vcam->SetDamping({0, 1, 1});
    Step(1);  // the first step goes straight to the goal
    ExpectNear(Shown(), {0, 0, -10});

    target->Transform().SetPosition({4, 4, 4});
    Step(1);
    const Vector3 shown = Shown();
    EXPECT_NEAR(shown.x, 4.0f, 1e-4f);  // no damping on x
    EXPECT_GT(shown.y, 0.5f);
    EXPECT_LT(shown.y, 4.0f);
    EXPECT_NEAR(shown.z - (-10.0f), shown.y, 1e-4f);  // same damping, same share of the way
    Step(10);                                         // one damping time covers 99% of the way
    // At most 1% of the 4 units is left, 0.04, inside the tolerance of 0.05.
    EXPECT_NEAR(Shown().y, 4.0f, 0.05f);
}

}  // namespace
}  // namespace eng

namespace eng {
namespace {

// screenY is a share of the view's height as WorldToViewportPoint measures it, 0.5 being the
// middle.
struct ScreenYCase {
    float screenY;
    float fov;
};

// CameraRigTest already derives from Test, so the parameter comes in through WithParamInterface;
// TestWithParam would bring in a second Test base.
class LookAtScreenYTest : public CameraRigTest, public ::testing::WithParamInterface<ScreenYCase> {};

// The target lies 12 below and 10 ahead of the camera. For one screen height the angle between the
// view's axis and the target grows with the field of view, so the cases vary both. Sideways the
// target must stay centred, at x = 0.5.
TEST_P(LookAtScreenYTest, TheLookAtTargetIsFramedAtThatHeightOfTheView) {
    GameObject* target = GameObject::Create("Target");
    target->Transform().SetPosition({0, 0, 4});
    VirtualCamera* vcam = MakeCamera("Aim", {0, 12, -6}, 10, GetParam().fov);
    vcam->SetLookAt(&target->Transform());
    vcam->SetLookAtScreenY(GetParam().screenY);
    Step(1);
    const Vector3 viewport = camera->WorldToViewportPoint(target->Transform().Position());
    EXPECT_NEAR(viewport.x, 0.5f, 1e-3f);
    EXPECT_NEAR(viewport.y, GetParam().screenY, 2e-3f);
}

INSTANTIATE_TEST_SUITE_P(Heights, LookAtScreenYTest,
                         ::testing::Values(ScreenYCase{0.5f, 60}, ScreenYCase{0.66f, 65},
                                           ScreenYCase{0.4f, 50}, ScreenYCase{0.9f, 30}));

// 1.7 and -2.0 are clamped, so the getter gives back the nearest edge, 1 or 0, not the value
// passed in.
TEST_F(CameraRigTest, AFramingHeightOutsideTheViewIsKeptOnIt) {
    VirtualCamera* vcam = MakeCamera("Aim", {0, 0, 0}, 10);
    vcam->SetLookAtScreenY(1.7f);
    EXPECT_EQ(vcam->LookAtScreenY(), 1.0f);
    vcam->SetLookAtScreenY(-2.0f);
    EXPECT_EQ(vcam->LookAtScreenY(), 0.0f);
}

}  // namespace
}  // namespace eng
