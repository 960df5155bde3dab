// Tweens and sequences driven by the frame loop: scaled and unscaled time,
// timeline order, loops, killing, and targets destroyed under a running tween.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/TypeRegistry.h"
#include "engine/rx/SubscriptionGroup.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenAnimation.h"
#include "engine/tween/TweenSystem.h"
#include "engine/tween/TweenTypes.h"
#include "engine/ui/CanvasGroup.h"

namespace eng {
namespace {

// Checks easing curves, tweens and sequences by stepping an engine through fixed frames and
// comparing the results with values worked out by hand. A test creates its tweens, calls Step to
// let time pass, then reads the target, the handle's state and the callbacks that ran. gtest
// builds a new fixture for each test, so the Engine and its tweens are not shared between them.
// Step uses 0.1 s frames by default, so three frames are 0.3 s of unscaled time. ExpectNear and
// EXPECT_NEAR absorb the float error of such sums; exact comparisons are kept for start and end
// values and for frames of kFrame.
void ExpectNear(Vector3 a, Vector3 b, float tolerance = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, tolerance);
    EXPECT_NEAR(a.y, b.y, tolerance);
    EXPECT_NEAR(a.z, b.z, tolerance);
}

constexpr float kFrame = 1.0f / 16;  // exact in binary, so timeline ends fall on frame ends

class TweenTest : public ::testing::Test {
protected:
    void Step(int frames, float dt = 0.1f) {
        for (int i = 0; i < frames; ++i)
            engine.StepFrame(dt);
    }
    Engine engine;
};

// The loop relies on the Ease values running without gaps from Unset to InOutBounce. Both ends are
// compared exactly, because a tween that finishes must land on its end value and not merely near
// it.
TEST(EasingTest, EveryKindStartsAtZeroAndEndsAtOne) {
    for (int kind = static_cast<int>(Ease::Unset); kind <= static_cast<int>(Ease::InOutBounce); ++kind) {
        const Ease ease = static_cast<Ease>(kind);
        EXPECT_EQ(Easing::Evaluate(ease, 0.0f), 0.0f) << "kind " << kind;
        EXPECT_EQ(Easing::Evaluate(ease, 1.0f), 1.0f) << "kind " << kind;
        // Progress outside 0 to 1 is expected to be clamped, so a frame that overshoots the end
        // gives 1 and not an extrapolated value.
        EXPECT_EQ(Easing::Evaluate(ease, -0.5f), 0.0f) << "kind " << kind;
        EXPECT_EQ(Easing::Evaluate(ease, 1.5f), 1.0f) << "kind " << kind;
    }
    struct Case {
        Ease ease;
        float t, expected;
    };
    // Worked values: InQuad is 0.5 * 0.5 = 0.25, OutQuad is 1 - 0.5 * 0.5 = 0.75, and InOutCubic
    // crosses its middle at 4 * 0.125 = 0.5. Unset is expected to give the same 0.75 as OutQuad.
    for (const Case& c :
         {Case{Ease::Linear, 0.25f, 0.25f}, Case{Ease::InQuad, 0.5f, 0.25f}, Case{Ease::OutQuad, 0.5f, 0.75f},
          Case{Ease::InOutCubic, 0.5f, 0.5f}, Case{Ease::Unset, 0.5f, 0.75f}}) {
        EXPECT_NEAR(Easing::Evaluate(c.ease, c.t), c.expected, 1e-5f) << static_cast<int>(c.ease);
    }
    EXPECT_LT(Easing::Evaluate(Ease::InBack, 0.2f), 0.0f);   // pulls back before leaving
    EXPECT_GT(Easing::Evaluate(Ease::OutBack, 0.8f), 1.0f);  // overshoots before settling
}

TEST_F(TweenTest, SequenceRunsIntervalsAndCallbacksInOrderOnScaledTime) {
    GameObject* icon = GameObject::Create("Icon");
    Transform& t = icon->Transform();
    std::vector<std::string> calls;
    // Tags each call with the frame it ran in, so one comparison checks both the order and the
    // timing.
    auto record = [&](const char* what) {
        calls.push_back(what + ("@" + std::to_string(Time::FrameCount())));
    };
    Sequence seq = Sequence::Create();
    seq.AppendCallback([&] { record("begin"); })
        .Append(Tween::Move(t, {1, 0, 0}, 0.25f).SetEase(Ease::Linear).OnComplete([&] { record("moved"); }))
        .AppendInterval(0.25f)
        .AppendCallback([&] { record("interval"); })
        .Append(Tween::Move(t, {1, 2, 0}, 0.25f).SetEase(Ease::Linear));
    seq.OnComplete([&] { record("done"); });
    // Three parts of 0.25 s each; the callbacks take no time on the timeline.
    EXPECT_FLOAT_EQ(seq.Duration(), 0.75f);

    // Frozen game time: nothing moves and no callback runs, however many frames pass.
    Time::SetTimeScale(0.0f);
    Step(5, kFrame);
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(t.Position(), Vector3::Zero());
    EXPECT_TRUE(seq.IsPlaying());

    // At half speed each frame of 1/16 s is 1/32 s of the timeline: 8 frames per part.
    Time::SetTimeScale(0.5f);
    Step(4, kFrame);
    // Four frames at 1/32 s are 0.125 s, half of the first move.
    EXPECT_EQ(t.Position(), (Vector3{0.5f, 0, 0}));
    Step(20, kFrame);
    // The five frozen frames are counted too, so the timeline starts in frame 6. Each part fills
    // eight frames: 6 to 13, 14 to 21 and 22 to 29.
    EXPECT_EQ(calls, (std::vector<std::string>{"begin@6", "moved@13", "interval@21", "done@29"}));
    EXPECT_EQ(t.Position(), (Vector3{1, 2, 0}));
    // Auto-kill was left on here, so finishing also ends the handle.
    EXPECT_FALSE(seq.IsActive());
}

TEST_F(TweenTest, UnscaledTweensRunWhileGameTimeIsFrozen) {
    float scaledValue = 0.0f, unscaledValue = 0.0f;
    Tween::To([&] { return scaledValue; }, [&](float v) { scaledValue = v; }, 1.0f, 0.5f);
    Sequence seq = Sequence::Create();
    bool reached = false;
    seq.AppendInterval(0.3f).AppendCallback([&] { reached = true; });
    // This tween gets no SetUpdate of its own; inside the sequence it has to follow the sequence's
    // clock.
    seq.Append(Tween::To([&] { return unscaledValue; }, [&](float v) { unscaledValue = v; }, 1.0f, 0.2f));
    seq.SetUpdate(true);

    Time::SetTimeScale(0.0f);
    // The sequence lasts 0.3 + 0.2 = 0.5 s, and six frames give 0.6 s, so float rounding cannot
    // leave it one frame short.
    Step(6);
    EXPECT_EQ(scaledValue, 0.0f);
    EXPECT_TRUE(reached);
    EXPECT_EQ(unscaledValue, 1.0f);
    EXPECT_FALSE(seq.IsActive());
}

TEST_F(TweenTest, LaterTweensOfASequenceStartFromWhereTheEarlierOnesEnded) {
    GameObject* box = GameObject::Create("Box");
    Transform& t = box->Transform();
    Sequence seq = Sequence::Create();
    seq.Append(Tween::LocalMove(t, {0, 0, 4}, 0.2f).SetEase(Ease::Linear));
    seq.Append(Tween::LocalMove(t, {2, 0, 4}, 0.2f).SetEase(Ease::Linear));
    // Join starts the scale together with the tween appended last, not after it, so both cover 0.2
    // s to 0.4 s.
    seq.Join(Tween::Scale(t, 3.0f, 0.2f).SetEase(Ease::Linear));
    Step(3);  // 0.3 s: half way along the second leg, in one frame past the first's end
    // The second leg must start from (0, 0, 4), where the first one ended. If it took its start
    // when it was created, z would still be on its way up from 0 here.
    ExpectNear(t.LocalPosition(), {1, 0, 4});
    ExpectNear(t.LocalScale(), {2, 2, 2});

    // One long step across a whole sequence still runs its legs in order.
    Sequence again = Sequence::Create();
    again.Append(Tween::LocalMove(t, {0, 5, 0}, 0.01f)).Append(Tween::LocalMove(t, {0, 5, 5}, 0.01f));
    // Both 0.01 s legs fit into a single 0.1 s frame. The first sequence still has about 0.1 s
    // left, so both sequences drive t in these steps, and the expected pose is the end of the
    // newer one.
    Step(2);
    EXPECT_EQ(t.LocalPosition(), (Vector3{0, 5, 5}));
}

TEST_F(TweenTest, LoopsDelayAndRestart) {
    GameObject* box = GameObject::Create("Box");
    Transform& t = box->Transform();
    int steps = 0, completions = 0;
    // Timeline: delay until 0.2 s, out to x = 2 until 0.6 s, back to 0 until 1.0 s. The delay
    // comes once, before the first loop, and not between loops.
    Tween yoyo = Tween::LocalMove(t, {2, 0, 0}, 0.4f)
                     .SetEase(Ease::Linear)
                     .SetDelay(0.2f)
                     .SetLoops(2, LoopType::Yoyo)
                     .SetAutoKill(false)
                     .OnStepComplete([&] { ++steps; })
                     .OnComplete([&] { ++completions; });
    Step(2);
    EXPECT_EQ(t.LocalPosition(), Vector3::Zero());  // still in the delay
    Step(4);
    ExpectNear(t.LocalPosition(), {2, 0, 0});
    Step(2);
    // At 0.8 s the second loop is half done; without Yoyo it would also be at x = 1, but the end
    // below would be 2 instead of 0.
    ExpectNear(t.LocalPosition(), {1, 0, 0});  // on its way back
    Step(5);
    EXPECT_EQ(t.LocalPosition(), Vector3::Zero());
    // The step callback counts the turn between the two loops; the end of the last loop is
    // reported through OnComplete alone.
    EXPECT_EQ(steps, 1);
    EXPECT_EQ(completions, 1);
    EXPECT_TRUE(yoyo.IsActive());  // auto-kill is off
    EXPECT_FALSE(yoyo.IsPlaying());

    yoyo.Restart();
    Step(4);  // the delay again, then 0.2 s of the first loop
    ExpectNear(t.LocalPosition(), {1, 0, 0});
    yoyo.Pause();
    Step(3);
    // Paused frames must not count as elapsed time, or the next frame after Play would jump ahead.
    ExpectNear(t.LocalPosition(), {1, 0, 0});
    yoyo.Play();
    Step(1);
    // One more frame makes 0.3 s of the 0.4 s loop: 2 * 0.75 = 1.5.
    ExpectNear(t.LocalPosition(), {1.5f, 0, 0});
    yoyo.Kill();
    EXPECT_FALSE(yoyo.IsActive());
}

TEST_F(TweenTest, KillCompletingJumpsToTheEndAndRunsBothCallbacks) {
    GameObject* box = GameObject::Create("Box");
    std::vector<std::string> calls;
    Tween move = Tween::Move(box->Transform(), {0, 3, 0}, 1.0f)
                     .OnComplete([&] { calls.push_back("complete"); })
                     .OnKill([&] { calls.push_back("kill"); });
    Step(2);
    EXPECT_TRUE(move.IsPlaying());
    move.Kill(true);
    EXPECT_EQ(box->Transform().Position(), (Vector3{0, 3, 0}));
    // The order matters to callers: the end value is reached and completion reported before the
    // kill is.
    EXPECT_EQ(calls, (std::vector<std::string>{"complete", "kill"}));
    EXPECT_FALSE(move.IsActive());
    move.Kill(true);  // a dead handle does nothing
    Step(2);
    EXPECT_EQ(calls.size(), 2u);

    float value = 0.0f;
    Tween plain =
        Tween::To([&] { return value; }, [&](float v) { value = v; }, 5.0f, 1.0f).SetEase(Ease::Linear);
    Step(5);
    plain.Kill();
    // These ten frames would have carried a living tween on to 5, so an unchanged 2.5 shows that
    // it stopped.
    Step(10);
    EXPECT_NEAR(value, 2.5f, 1e-4f);  // killed where it was, not completed
}

TEST_F(TweenTest, DestroyingTheTargetKillsItsTweensWithoutTouchingIt) {
    GameObject* box = GameObject::Create("Box");
    bool completed = false, killed = false;
    Tween move =
        Tween::Move(box->Transform(), {5, 0, 0}, 1.0f).OnComplete([&] { completed = true; }).OnKill([&] {
            killed = true;
        });
    int writes = 0;
    float alpha = 1.0f;
    // The getter and setter touch only locals; passing the box is what ties this tween's life to
    // it.
    Tween fade = Tween::Fade(
        *box, [&] { return alpha; },
        [&](float a) {
            alpha = a;
            ++writes;
        },
        0.0f, 1.0f);
    Sequence seq = Sequence::Create();
    // The box is destroyed at 0.2 s, while the interval is still running, so this move has not
    // started yet and must be dropped when its turn comes.
    seq.AppendInterval(0.3f).Append(Tween::LocalMove(box->Transform(), {0, 1, 0}, 0.5f));
    bool sequenceDone = false;
    seq.OnComplete([&] { sequenceDone = true; });
    Step(2);
    // Taken before Destroy, so a single setter call in any later frame makes the counts differ.
    const int writesBefore = writes;
    Destroy(box);
    // The freed transform would be a use-after-free under the sanitizers if any tween touched it.
    Step(20);
    EXPECT_FALSE(move.IsActive());
    EXPECT_FALSE(fade.IsActive());
    // Losing the target counts as a kill, not as a completion: OnKill runs and OnComplete does
    // not.
    EXPECT_TRUE(killed);
    EXPECT_FALSE(completed);
    EXPECT_EQ(writes, writesBefore);
    EXPECT_TRUE(sequenceDone);  // the sequence itself is not linked; its tween on the box was skipped
}

TEST_F(TweenTest, HandlesInASubscriptionGroupAreKilledWithIt) {
    GameObject* box = GameObject::Create("Box");
    SubscriptionGroup group;
    Tween spin = Tween::Rotate(box->Transform(), Vector3{0, 90, 0}, 1.0f).SetEase(Ease::Linear);
    spin.AddTo(group);
    Step(5);
    EXPECT_NEAR(box->Transform().EulerAngles().y, 45.0f, 1e-3f);
    // Clearing the group has to kill the tween at 45 degrees; left alone, it would reach 90 in the
    // ten frames below.
    group.Clear();
    EXPECT_FALSE(spin.IsActive());
    Step(10);
    EXPECT_NEAR(box->Transform().EulerAngles().y, 45.0f, 1e-3f);

    Tween::LocalMove(box->Transform(), {1, 1, 1}, 1.0f);
    Tween::Scale(box->Transform(), 2.0f, 1.0f);
    // The return value is the number of tweens killed. No frame is stepped before the count is
    // read, so the kill must take effect at once.
    EXPECT_EQ(engine.GetSystem<TweenSystem>().KillTweensOf(box->Transform()), 2);
    EXPECT_EQ(engine.GetSystem<TweenSystem>().ActiveCount(), 0);
}

TEST_F(TweenTest, CanvasGroupFadeAndAuthoredTweenAnimation) {
    // Needed before the TypeRegistry lookup further down, whose result is used without a null
    // check.
    RegisterTweenTypes();
    GameObject* screen = GameObject::Create("Fade");
    auto* group = screen->AddComponent<CanvasGroup>();
    group->SetAlpha(0.0f);
    bool faded = false;
    Tween::Fade(*group, 1.0f, 0.5f).SetEase(Ease::InQuad).OnComplete([&] { faded = true; });
    Step(3);
    // 0.3 s of 0.5 s is 0.6 of the way, and InQuad turns that into 0.6 * 0.6 = 0.36.
    EXPECT_NEAR(group->Alpha(), 0.36f, 1e-5f);
    Step(2);
    EXPECT_TRUE(faded);
    EXPECT_EQ(group->Alpha(), 1.0f);

    GameObject* crate = GameObject::Create("Crate");
    auto* bounce = crate->AddComponent<TweenAnimation>();
    // Stands in for authored data: Reflect offers each field by name, and the ones listed here are
    // overwritten while the others keep their defaults. Enum fields go through setInt because the
    // visitor sees only an untyped pointer; the direct casts must match the real field types.
    struct Authored : Fields {
        void Visit(const char* name, void* value, const FieldType& type) override {
            const std::string field = name;
            if (field == "tweenType") type.setInt(value, static_cast<int64_t>(TweenAnimationType::LocalMove));
            if (field == "endValue") *static_cast<Vector3*>(value) = {0, 1, 0};
            if (field == "relative") *static_cast<bool*>(value) = true;
            if (field == "duration") *static_cast<float*>(value) = 0.4f;
            if (field == "ease") type.setInt(value, static_cast<int64_t>(Ease::Linear));
        }
    } authored;
    bounce->Reflect(authored);
    // Has to come before the first frame, since the relative end value is added to the pose the
    // animation starts from: (3, 0, 0) + (0, 1, 0).
    crate->Transform().SetLocalPosition({3, 0, 0});
    Step(3);  // plays by itself from the first frame's start
    // y = 0.5 is 0.2 s of the 0.4 s duration, so the expected motion covers two of these three
    // frames.
    ExpectNear(crate->Transform().LocalPosition(), {3, 0.5f, 0});
    Step(5);
    EXPECT_EQ(crate->Transform().LocalPosition(), (Vector3{3, 1, 0}));

    // Replayed by name, as an event binding or an animation event does, from the first start pose.
    const BoundMethod* restart = TypeRegistry::Find("TweenAnimation")->FindMethod("Restart");
    ASSERT_NE(restart, nullptr);
    (*restart)(*bounce, {});
    Step(1);
    // One frame is 0.1 / 0.4 = 0.25 of the way from y = 0. Starting again from the current pose at
    // y = 1 would give 1.25.
    ExpectNear(crate->Transform().LocalPosition(), {3, 0.25f, 0});
}

}  // namespace
}  // namespace eng
