// The animator against a small soldier controller: event timing under speed
// parameters, clip overrides, exit times, triggers, any-state transitions,
// curves on child transforms and cross-fades.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/AnimTypes.h"
#include "engine/anim/AnimationClip.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/anim/AnimatorLoader.h"
#include "engine/anim/AnimatorOverrideController.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/TypeRegistry.h"

namespace eng {
namespace {

/// Stands in for the game's event receiver: records what the clips call.
class Receiver : public Component {
public:
    // The handlers write their name and argument as text, so that calls with different signatures
    // share one list and their order can be compared.
    void OnFireEvent(int weapon) { calls.push_back("fire " + std::to_string(weapon)); }
    void OnMeleeEvent(int n) { calls.push_back("melee " + std::to_string(n)); }
    // std::to_string prints six decimals, so 0.5 is recorded as "aim 0.500000".
    void Aim(float amount) { calls.push_back("aim " + std::to_string(amount)); }
    void Shout(const std::string& text) { calls.push_back("shout " + text); }
    void Step() { calls.push_back("step"); }
    // Matches whole entries: counting "fire 1" passes over a "fire 3".
    int Count(const std::string& call) const {
        return static_cast<int>(std::count(calls.begin(), calls.end(), call));
    }
    // In order of arrival. Tests clear it to count from a chosen moment.
    std::vector<std::string> calls;
};

// Only the AnyState transition has a duration; the others switch within one step, which lets tests
// check the new state right after Step(1). Idle has a curve for the Body's height but none for its
// rotation, and the cross-fade and Rebind checks rely on that.
constexpr const char* kSoldier = R"({
  "parameters": [
    {"name": "ShootingSpeedMult", "type": "Float", "default": 1},
    {"name": "AttackingState", "type": "Int"},
    {"name": "IsWalking", "type": "Bool"},
    {"name": "Hit", "type": "Trigger"},
    {"name": "IsDead", "type": "Bool"}
  ],
  "defaultState": "Idle",
  "states": [
    {"name": "Idle", "clip": "Idle"},
    {"name": "Walk", "clip": "Walk"},
    {"name": "Shoot", "clip": "Shoot", "speedParameter": "ShootingSpeedMult"},
    {"name": "Hit", "clip": "Recoil"},
    {"name": "Death", "clip": "Death"}
  ],
  "transitions": [
    {"from": "AnyState", "to": "Death", "conditions": [{"parameter": "IsDead", "mode": "If"}], "duration": 0.2},
    {"from": "Idle", "to": "Walk", "conditions": [{"parameter": "IsWalking", "mode": "If"}],
     "hasExitTime": true, "exitTime": 0.75},
    {"from": "Idle", "to": "Shoot", "conditions": [{"parameter": "AttackingState", "mode": "Equals", "threshold": 2}]},
    {"from": "Shoot", "to": "Idle", "conditions": [{"parameter": "AttackingState", "mode": "NotEquals", "threshold": 2}]},
    {"from": "Idle", "to": "Hit", "conditions": [{"parameter": "Hit"}]},
    {"from": "Hit", "to": "Idle", "hasExitTime": true, "exitTime": 1}
  ],
  "clips": [
    {"name": "Idle", "length": 1, "loop": true,
     "curves": [{"path": "Body", "property": "localPosition.y", "keys": [[0, 0], [1, 0]]}]},
    {"name": "Walk", "length": 0.5, "loop": true,
     "curves": [{"path": "Body", "property": "localPosition.y", "tangents": "linear",
                 "keys": [[0, 0], [0.25, 0.1], [0.5, 0]]}]},
    {"name": "Shoot", "length": 0.5, "loop": true,
     "events": [{"time": 0.25, "function": "OnFireEvent", "intParameter": 1}]},
    {"name": "Recoil", "length": 0.3,
     "curves": [{"path": "Body", "property": "localRotation.x", "tangents": "linear", "keys": [[0, 0], [0.3, -30]]}]},
    {"name": "Death", "length": 1,
     "curves": [{"path": "Body", "property": "localRotation.x", "tangents": "linear", "keys": [[0, 0], [1, 90]]},
                {"path": "Body", "property": "localPosition.y", "tangents": "linear", "keys": [[0, 0], [1, -0.5]]}]}
  ]
})";

// Holds the engine, the shared controller and pointers into the object spawned last. A test spawns
// an animator, sets parameters, steps the engine and then reads the animator, the body or the
// receiver.
class AnimatorTest : public ::testing::Test {
protected:
    // Clip events name their function as text, so the receiver's methods are registered under the
    // names used in the documents.
    void SetUp() override {
        RegisterAnimTypes();
        TypeRegistry::Component<Receiver>("Receiver");
        TypeRegistry::Method<Receiver>("OnFireEvent", &Receiver::OnFireEvent);
        TypeRegistry::Method<Receiver>("OnMeleeEvent", &Receiver::OnMeleeEvent);
        TypeRegistry::Method<Receiver>("Aim", &Receiver::Aim);
        TypeRegistry::Method<Receiver>("Shout", &Receiver::Shout);
        TypeRegistry::Method<Receiver>("Step", &Receiver::Step);
        soldier = AnimatorLoader::LoadController(std::string_view(kSoldier), "animators/Soldier.json");
        // A fatal failure in SetUp keeps the test body from running, so no test goes on with a
        // null controller.
        ASSERT_TRUE(soldier);
    }

    /// A soldier object with a Body child, an animator playing controller and a receiver.
    Animator& Spawn(std::shared_ptr<const RuntimeAnimatorController> controller) {
        GameObject* root = GameObject::Create("Soldier");
        // The curves find this child by their path "Body", so the name must match the documents.
        body = &GameObject::Create("Body", &root->Transform())->Transform();
        // Overwrites the pointer from an earlier call, as the line above does for the body. A test
        // with two objects has to save the first receiver itself.
        receiver = root->AddComponent<Receiver>();
        Animator* animator = root->AddComponent<Animator>();
        animator->SetController(std::move(controller));
        return *animator;
    }

    // With the default step, a frame count reads as tenths of a second: Step(7) is 0.7 s. The
    // expected times in the tests are built on that.
    void Step(int frames, float dt = 0.1f) {
        for (int i = 0; i < frames; ++i)
            engine.StepFrame(dt);
    }

    Engine engine;
    // Shared, because override controllers made in the tests use it as their base.
    std::shared_ptr<RuntimeAnimatorController> soldier;
    Transform* body = nullptr;
    Receiver* receiver = nullptr;
};

// The frames times dt must come to 2 seconds, since the expected normalized time in the test
// assumes it.
struct SpeedCase {
    float speedMultiplier;
    int frames;
    float dt;
    // One shot for each run of the 0.5 s clip: at speed 2, two seconds play 4 s of clip, which is
    // 8 runs and 8 shots.
    int shots;
};

class ShootingSpeedTest : public AnimatorTest, public ::testing::WithParamInterface<SpeedCase> {};

TEST_P(ShootingSpeedTest, FireEventsFollowTheSpeedParameter) {
    const SpeedCase c = GetParam();
    Animator& animator = Spawn(soldier);
    animator.SetFloat("ShootingSpeedMult", c.speedMultiplier);
    // Any value but 2 would let the Shoot state's NotEquals transition lead back to Idle.
    animator.SetInteger("AttackingState", 2);
    // Enters Shoot directly, so none of the two seconds is spent in Idle.
    animator.Play("Shoot");
    Step(c.frames, c.dt);  // 2 seconds in every case
    // The event sits in the middle of the clip, so rounding at the end of the last run can neither
    // add nor lose a shot.
    EXPECT_EQ(receiver->Count("fire 1"), c.shots);
    // The total equals the shots, so no other handler was called.
    EXPECT_EQ(receiver->calls.size(), static_cast<size_t>(c.shots));
    // Normalized time keeps counting over the loops: 2 s at speed 2 over a 0.5 s clip gives 8, not
    // a fraction of the last run.
    EXPECT_NEAR(animator.GetCurrentStateInfo().normalizedTime, 4.0f * c.speedMultiplier, 1e-3f);
    EXPECT_EQ(animator.GetCurrentStateInfo().speedMultiplier, c.speedMultiplier);
}

// The half-speed case plays 1 s of clip in its two seconds, so two runs and two shots.
INSTANTIATE_TEST_SUITE_P(Speeds, ShootingSpeedTest,
                         ::testing::Values(SpeedCase{1.0f, 40, 0.05f, 4}, SpeedCase{2.0f, 40, 0.05f, 8},
                                           SpeedCase{0.5f, 40, 0.05f, 2},
                                           // Two runs of the clip in every frame: both shots fire.
                                           SpeedCase{10.0f, 20, 0.1f, 40}));

TEST_F(AnimatorTest, OverrideReplacesAClipByNameWithItsLengthAndEvents) {
    // Answers the "base" reference from memory: the one known id gives the fixture's controller,
    // any other gives null.
    const AnimatorAssetResolver resolver{
        nullptr, [&](const std::string& id) -> std::shared_ptr<const RuntimeAnimatorController> {
            return id == "animators/Soldier" ? soldier : nullptr;
        }};
    // Here the replacement clip is defined in the override document itself, and "Shoot" is the
    // name of the base clip it replaces.
    auto rifle = AnimatorLoader::LoadController(std::string_view(R"({
      "base": "animators/Soldier",
      "overrides": {"Shoot": "ShootRifle"},
      "clips": [{"name": "ShootRifle", "length": 0.25, "loop": true,
                 "events": [{"time": 0.1, "function": "OnMeleeEvent", "intParameter": 7}]}]
    })"),
                                                "animators/SoldierRifle.json", resolver);
    ASSERT_TRUE(rifle);
    Animator& animator = Spawn(soldier);
    animator.SetInteger("AttackingState", 2);
    // One step is enough to leave Idle, as the transition to Shoot has no exit time.
    Step(1);
    ASSERT_TRUE(animator.GetCurrentStateInfo().IsName("Shoot"));
    EXPECT_FLOAT_EQ(animator.GetCurrentStateInfo().length, 0.5f);

    // Swapping in the override keeps the parameters and the state playing.
    animator.SetController(rifle);
    EXPECT_EQ(animator.GetInteger("AttackingState"), 2);
    EXPECT_TRUE(animator.GetCurrentStateInfo().IsName("Shoot"));
    // The new length shows at once, before any step.
    EXPECT_FLOAT_EQ(animator.GetCurrentStateInfo().length, 0.25f);
    // Drops what the base clip fired, so the counts below belong to the override alone.
    receiver->calls.clear();
    Step(10);
    // Ten steps are 1 s, four runs of the 0.25 s clip with one event each.
    EXPECT_EQ(receiver->Count("melee 7"), 4);
    EXPECT_EQ(receiver->Count("fire 1"), 0);

    // Overrides made in code, as weapon presets do, reach a playing animator on its next step.
    auto pistol = std::make_shared<AnimatorOverrideController>(soldier);
    auto pistolClip = std::make_shared<AnimationClip>("ShootPistol", 1.0f, true);
    pistolClip->AddEvent({0.5f, "OnFireEvent", 3, 0.0f, ""});
    animator.SetController(pistol);
    Step(1);
    // Nothing is overridden yet, so the base clip's 0.5 s shows through.
    EXPECT_FLOAT_EQ(animator.GetCurrentStateInfo().length, 0.5f);
    // Changes the controller while the animator is playing it, without another SetController.
    pistol->SetClip("Shoot", pistolClip);
    receiver->calls.clear();
    // Any two seconds of a 1 s loop hold its event twice, so the point in the clip where the swap
    // lands does not matter.
    Step(20);
    EXPECT_FLOAT_EQ(animator.GetCurrentStateInfo().length, 1.0f);
    EXPECT_EQ(receiver->calls, (std::vector<std::string>{"fire 3", "fire 3"}));
}

TEST_F(AnimatorTest, BoolTransitionWaitsForItsExitTime) {
    Animator& animator = Spawn(soldier);
    animator.SetBool("IsWalking", true);
    // 0.7 of the 1 s clip, just short of the exit time 0.75; the next step reaches 0.8 and passes
    // it.
    Step(7);
    EXPECT_TRUE(animator.GetCurrentStateInfo().IsName("Idle"));
    Step(1);
    EXPECT_TRUE(animator.GetCurrentStateInfo().IsName("Walk"));

    // Set after this run's exit time has passed: it waits for the same point of the next run.
    animator.SetBool("IsWalking", false);
    // The controller has no transition out of Walk, so Play is the way back, and it starts Idle at
    // 0.
    animator.Play("Idle");
    // Runs to 0.8 with the condition off, so that this run's exit time goes by unused.
    Step(8);
    animator.SetBool("IsWalking", true);
    // Reaches 1.7. The next exit point is 1.75, which the single step further down crosses.
    Step(9);
    EXPECT_TRUE(animator.GetCurrentStateInfo().IsName("Idle"));
    EXPECT_NEAR(animator.GetCurrentStateInfo().normalizedTime, 1.7f, 1e-4f);
    Step(1);
    EXPECT_TRUE(animator.GetCurrentStateInfo().IsName("Walk"));
}

TEST_F(AnimatorTest, TakenTriggerIsConsumedAndExitTimeLeadsBack) {
    Animator& animator = Spawn(soldier);
    animator.SetTrigger("Hit");
    // A trigger reads as true until a transition takes it, here in the step that follows.
    EXPECT_TRUE(animator.GetBool("Hit"));
    Step(1);
    EXPECT_TRUE(animator.GetCurrentStateInfo().IsName("Hit"));
    EXPECT_FALSE(animator.GetBool("Hit"));
    // The recoil is at 0.2 of its 0.3 s, before the exit time 1, which means the clip's end.
    Step(2);
    EXPECT_TRUE(animator.GetCurrentStateInfo().IsName("Hit"));
    // Three steps of 0.1 s land right on the exit time, where rounding could go either way; the
    // fourth is clearly beyond it.
    Step(2);  // past the recoil's 0.3 s
    EXPECT_TRUE(animator.GetCurrentStateInfo().IsName("Idle"));
    // Further steps would show a trigger that had not been used up, as Hit would start again.
    Step(5);
    EXPECT_TRUE(animator.GetCurrentStateInfo().IsName("Idle"));

    animator.SetTrigger("Hit");
    // Withdrawn before any step has looked at it, so no transition may follow.
    animator.ResetTrigger("Hit");
    Step(2);
    EXPECT_TRUE(animator.GetCurrentStateInfo().IsName("Idle"));
}

TEST_F(AnimatorTest, AnyStateTransitionLeavesEveryStateOnceAndCurvesMoveTheChild) {
    Animator& animator = Spawn(soldier);
    animator.SetInteger("AttackingState", 2);
    Step(3);
    ASSERT_TRUE(animator.GetCurrentStateInfo().IsName("Shoot"));
    animator.SetBool("IsDead", true);
    // This step only starts the blend: Shoot is still the current state and Death the next one.
    Step(1);
    EXPECT_TRUE(animator.IsInTransition());
    EXPECT_TRUE(animator.GetNextStateInfo().IsName("Death"));
    Step(2);  // the 0.2 s blend
    EXPECT_FALSE(animator.IsInTransition());
    EXPECT_TRUE(animator.GetCurrentStateInfo().IsName("Death"));
    // The condition still holds, but the any-state transition does not restart the state it leads to.
    Step(10);
    EXPECT_TRUE(animator.GetCurrentStateInfo().IsName("Death"));
    // Death's clock runs from the start of the blend: 2 steps plus 10 make 1.2 s over a 1 s clip.
    // The value goes on past 1 although the clip does not loop.
    EXPECT_NEAR(animator.GetCurrentStateInfo().normalizedTime, 1.2f, 1e-4f);
    // Past its end, a clip that does not loop holds its last keys: y = -0.5 and 90 degrees.
    EXPECT_NEAR(body->LocalPosition().y, -0.5f, 1e-5f);
    EXPECT_NEAR(body->LocalEulerAngles().x, 90.0f, 1e-2f);
}

TEST_F(AnimatorTest, CrossFadeBlendsTheCurvesOfBothStates) {
    Animator& animator = Spawn(soldier);
    animator.Play("Walk");
    // 0.0625 s is a quarter of the 0.25 s in which the bob rises to 0.1, hence 0.025.
    engine.StepFrame(1.0f / 16);
    EXPECT_NEAR(body->LocalPosition().y, 0.025f, 1e-5f);  // a quarter of the way up the bob
    animator.Play("Idle");
    // The fade lasts as long as the Death clip, so after five steps both the blend weight and the
    // clip are at one half.
    animator.CrossFadeInFixedTime("Death", 1.0f);
    Step(5);
    ASSERT_TRUE(animator.IsInTransition());
    // Half way: Idle holds y = 0 and no turn; Death is at y = -0.25, 45 degrees.
    EXPECT_NEAR(body->LocalPosition().y, -0.125f, 1e-4f);
    // Idle has no rotation curve, so its share is the body's rest rotation of 0: half of Death's
    // 45 degrees is 22.5.
    EXPECT_NEAR(body->LocalEulerAngles().x, 22.5f, 1e-2f);
    Step(5);
    EXPECT_FALSE(animator.IsInTransition());
    EXPECT_NEAR(body->LocalEulerAngles().x, 90.0f, 1e-2f);

    // Rebind takes the current pose as the rest pose and starts over in the default state.
    animator.Rebind();
    Step(1);
    EXPECT_TRUE(animator.GetCurrentStateInfo().IsName("Idle"));
    // Idle does not drive the rotation, so the rest pose shows. It would be 0 had Rebind kept the
    // old one.
    EXPECT_NEAR(body->LocalEulerAngles().x, 90.0f, 1e-2f);
}

TEST_F(AnimatorTest, UpdateModeSpeedAndEnabledControlTheClock) {
    Animator& animator = Spawn(soldier);
    // With the default update mode the animator follows scaled time, so these steps do not move
    // it.
    Time::SetTimeScale(0.0f);
    Step(3);
    EXPECT_EQ(animator.GetCurrentStateInfo().normalizedTime, 0.0f);
    animator.SetUpdateMode(AnimatorUpdateMode::UnscaledTime);
    // Only these three steps count, 0.3 s; the frozen ones before are not made up for.
    Step(3);
    EXPECT_NEAR(animator.GetCurrentStateInfo().normalizedTime, 0.3f, 1e-5f);

    animator.SetSpeed(2.0f);
    Step(1);
    // One step of 0.1 s at speed 2 adds 0.2 to the 0.3.
    EXPECT_NEAR(animator.GetCurrentStateInfo().normalizedTime, 0.5f, 1e-5f);
    animator.SetEnabled(false);
    Step(3);
    EXPECT_NEAR(animator.GetCurrentStateInfo().normalizedTime, 0.5f, 1e-5f);
    animator.SetEnabled(true);
    Step(1);
    // Goes on from 0.5 with one double-speed step; the time spent disabled is skipped.
    EXPECT_NEAR(animator.GetCurrentStateInfo().normalizedTime, 0.7f, 1e-5f);
}

TEST_F(AnimatorTest, EventsPassTheirArgumentsAndAMissingReceiverIsWarnedOnce) {
    // Covers an event at time 0, one with a float, one with a string, and one whose function no
    // component has.
    auto talk = AnimatorLoader::LoadController(std::string_view(R"({
      "states": [{"name": "Talk", "clip": "Talk"}],
      "clips": [{"name": "Talk", "length": 1, "loop": true, "events": [
        {"time": 0, "function": "Step"},
        {"time": 0.2, "function": "Aim", "floatParameter": 0.5},
        {"time": 0.4, "function": "Shout", "stringParameter": "cover!"},
        {"time": 0.6, "function": "Nobody"}]}]
    })"),
                                               "animators/Talk.json");
    LogCapture log;
    Animator& first = Spawn(talk);
    // Saved here because the next Spawn points the fixture's receiver at the second object.
    Receiver* firstReceiver = receiver;
    Spawn(talk);  // a second object of the same kind
    Step(20);
    // Twenty steps are 2 s, which ends exactly at the start of the third run. The event at time 0
    // therefore fires three times and the others twice.
    EXPECT_EQ(firstReceiver->calls, (std::vector<std::string>{"step", "aim 0.500000", "shout cover!", "step",
                                                              "aim 0.500000", "shout cover!", "step"}));
    // Two objects each pass the 'Nobody' event twice, and the four misses give a single warning.
    EXPECT_EQ(log.Count(LogLevel::Warning, "'Nobody'"), 1);
    EXPECT_TRUE(log.Contains("Receiver"));

    // Unknown parameters and wrong types are reported once per animator and name, and ignored.
    first.SetFloat("Nope", 1.0f);
    // A different value for the same name must not bring a second warning.
    first.SetFloat("Nope", 2.0f);
    EXPECT_EQ(log.Count(LogLevel::Warning, "'Nope' does not exist"), 1);
    // Setting an unknown parameter does not create it.
    EXPECT_FALSE(first.HasParameter("Nope"));
}

TEST(AnimatorLoaderTest, BadInputNamesTheFileAndTheFieldAndKeepsTheRest) {
    struct Case {
        const char* document;
        const char* error;
    };
    // Each message has the file, the path to the field with positions counted from 0, and the
    // reason. In the first states case the path is states[0].clip, the first state's clip.
    const Case cases[] = {
        {R"({"states": [)", "ctl.json: not valid JSON"},
        {R"([1, 2])", "ctl.json: (document): expected a JSON object"},
        {R"({"states": [{"name": "A", "clip": "Nope"}, {"name": "B"}]})",
         "ctl.json: states[0].clip: no clip named 'Nope'"},
        {R"({"parameters": [{"name": "p", "type": "Double"}], "states": [{"name": "A"}]})",
         "ctl.json: parameters[0].type: unknown type 'Double'"},
        {R"({"parameters": [{"name": "b", "type": "Bool"}], "states": [{"name": "A"}, {"name": "B"}],
            "transitions": [{"from": "A", "to": "B", "conditions": [{"parameter": "b", "mode": "Greater", "threshold": 1}]}]})",
         "ctl.json: transitions[0].conditions[0].mode: 'Greater' does not apply to parameter 'b'"},
        {R"({"states": [{"name": "A"}, {"name": "B"}], "transitions": [{"from": "A", "to": "C", "hasExitTime": true}]})",
         "ctl.json: transitions[0].to: no state named 'C'"},
        {R"({"states": [{"name": "A"}, {"name": "B"}], "transitions": [{"from": "A", "to": "B"}]})",
         "ctl.json: transitions[0]: has neither conditions nor an exit time"},
        {R"({"states": [{"name": "A", "speed": "fast"}, {"name": "B"}]})",
         "ctl.json: states[0].speed: expected a number"},
        {R"({"clips": [{"name": "c", "length": -1}], "states": [{"name": "A"}]})",
         "ctl.json: clips[0].length: must be above 0 seconds"},
        {R"({"clips": [{"name": "c", "length": 1, "curves": [{"property": "position.q", "keys": [[0, 1]]}]}],
            "states": [{"name": "A", "clip": "c"}]})",
         "ctl.json: clips[0].curves[0].property: unknown property 'position.q'"},
        {R"({"clips": [{"name": "c", "length": 1, "curves": [{"property": "localScale.x", "keys": [[0]]}]}],
            "states": [{"name": "A", "clip": "c"}]})",
         "ctl.json: clips[0].curves[0].keys[0]: expected [time, value]"},
        {R"({"clips": [{"name": "c", "length": 1, "events": [{"time": "soon", "function": "F"}]}],
            "states": [{"name": "A", "clip": "c"}]})",
         "ctl.json: clips[0].events[0].time: expected a number"},
        {R"({"base": "animators/Missing"})", "ctl.json: base: no animator controller 'animators/Missing'"},
    };
    for (const Case& c : cases) {
        // A fresh capture for each case, so an error logged by an earlier document cannot satisfy
        // this one.
        LogCapture log;
        const auto controller = AnimatorLoader::LoadController(std::string_view(c.document), "ctl.json");
        EXPECT_TRUE(log.Contains(c.error))
            << c.document << "\nlogged: " << (log.Entries().empty() ? "nothing" : log.Entries()[0].text);
        // Some documents may give no controller at all, and the test does not pin down which.
        // Where one is returned, it must still have at least one state.
        if (!controller) continue;
        // What was sound still loaded.
        EXPECT_GE(controller->StateMachine().States().size(), 1u) << c.document;
    }
}

}  // namespace
}  // namespace eng
