// The frame loop's clocks, fixed steps, timers on the three clocks and
// determinism of a stepped run.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/math/Random.h"

namespace eng {
namespace {

TEST(FrameTest, ClocksAdvanceAndTheDeltaIsCapped) {
    Engine engine;
    Time::SetTimeScale(0.5f);
    engine.StepFrame(0.04f);
    EXPECT_FLOAT_EQ(Time::UnscaledDeltaTime(), 0.04f);
    EXPECT_FLOAT_EQ(Time::DeltaTime(), 0.02f);
    // The 1 s frame counts as 0.1 s: unscaled time is 0.04 + 0.1 = 0.14 and, at scale 0.5, game
    // time is 0.07.
    engine.StepFrame(1.0f);  // a stall
    EXPECT_FLOAT_EQ(Time::UnscaledDeltaTime(), 0.1f);
    EXPECT_NEAR(Time::UnscaledTime(), 0.14, 1e-6);
    EXPECT_NEAR(Time::TimeSinceStart(), 0.07, 1e-6);
    EXPECT_NEAR(Time::RealTime(), 1.04, 1e-6);  // the real clock is not capped
    EXPECT_EQ(Time::FrameCount(), 2);
}

TEST(FrameTest, FixedStepsFollowScaledTime) {
    struct Counter : Component {
        void FixedUpdate() override {
            ++steps;
            // Inside a fixed step DeltaTime must read as the step length, not the frame's delta,
            // which is checked against fixedDelta below.
            lastDelta = Time::DeltaTime();
        }
        int steps = 0;
        float lastDelta = 0;
    };
    struct Case {
        float timeScale;
        float fixedDelta;
        int frames;
        int expectedSteps;
    };
    // Expected steps are frames * 0.02 * timeScale / fixedDelta: the second row gives 10 * 0.02 *
    // 0.3 / 0.006 = 10, the last 10 * 0.02 * 2 / 0.02 = 20.
    const Case cases[] = {
        {1.0f, 0.02f, 10, 10},   // one step a 20 ms frame
        {0.3f, 0.006f, 10, 10},  // slowed play: the step shrinks with the scale
        {0.0f, 0.02f, 10, 0},    // time stopped: no physics
        {2.0f, 0.02f, 10, 20},
    };
    for (const Case& c : cases) {
        Engine engine;
        auto* counter = GameObject::Create("c")->AddComponent<Counter>();
        engine.StepFrame(0.02f);  // starts the component
        // Steps taken by the warm-up frame are subtracted, so only frames run under the case's
        // settings count.
        const int before = counter->steps;
        Time::SetTimeScale(c.timeScale);
        Time::SetFixedDeltaTime(c.fixedDelta);
        for (int i = 0; i < c.frames; ++i)
            engine.StepFrame(0.02f);
        EXPECT_EQ(counter->steps - before, c.expectedSteps) << "scale " << c.timeScale;
        if (c.expectedSteps > 0) {
            EXPECT_FLOAT_EQ(counter->lastDelta, c.fixedDelta);
        }
    }
}

TEST(FrameTest, ScaledTimersStandStillAtTimeScaleZero) {
    Engine engine;
    Scheduler& scheduler = engine.GetScheduler();
    std::vector<TimeClock> fired;
    auto a = scheduler.After(0.5, TimeClock::Scaled, [&] { fired.push_back(TimeClock::Scaled); });
    auto b = scheduler.After(0.5, TimeClock::Unscaled, [&] { fired.push_back(TimeClock::Unscaled); });
    auto c = scheduler.After(0.5, TimeClock::Real, [&] { fired.push_back(TimeClock::Real); });
    Time::SetTimeScale(0);
    // 30 frames of 0.02 s make 0.6 s, past the 0.5 s delay on the unscaled and real clocks, while
    // the scaled clock gains nothing.
    for (int i = 0; i < 30; ++i)
        engine.StepFrame(0.02f);
    // Comparing the whole vector also fixes the firing order of the two timers.
    EXPECT_EQ(fired, (std::vector<TimeClock>{TimeClock::Unscaled, TimeClock::Real}));
    Time::SetTimeScale(1);
    for (int i = 0; i < 30; ++i)
        engine.StepFrame(0.02f);
    EXPECT_EQ(fired.size(), 3u);
    EXPECT_EQ(fired.back(), TimeClock::Scaled);
}

// A little simulation that uses every source of variation a game has: the
// seeded generator, fixed steps and timers.
std::vector<float> RunSimulation(uint32_t seed) {
    struct Walker : Component {
        void FixedUpdate() override {
            Vector3 p = Transform().LocalPosition();
            p.x += Random::Range(-1.f, 1.f) * Time::DeltaTime();
            Transform().SetLocalPosition(p);
        }
        // Update draws from the same generator as FixedUpdate, so a change in the number or order
        // of steps shifts the later draws and shows in the trail.
        void Update() override { trail.push_back(Transform().LocalPosition().x + Random::Value()); }
        std::vector<float> trail;
    };
    Engine engine(Engine::Options{true, seed});
    auto* walker = GameObject::Create("w")->AddComponent<Walker>();
    Time::SetTimeScale(0.3f);
    Time::SetFixedDeltaTime(0.006f);
    // The -1 entries mark where the timer fired among the updates, so its timing is part of the
    // comparison too.
    auto timer = engine.GetScheduler().Every(0.1, [&] { walker->trail.push_back(-1); });
    for (int i = 0; i < 200; ++i)
        engine.StepFrame(1.f / 60.f);
    // The trail is copied into the result before the local engine, which holds the walker's scene,
    // is destroyed.
    return walker->trail;
}

TEST(FrameTest, SteppedRunWithTheSameSeedRepeatsBitForBit) {
    const std::vector<float> first = RunSimulation(42);
    const std::vector<float> second = RunSimulation(42);
    const std::vector<float> other = RunSimulation(7);
    // Different lengths end the test here, before the element by element comparison.
    ASSERT_EQ(first.size(), second.size());
    EXPECT_EQ(first, second);
    // Guards against a trail that ignores the seed, which would pass the equality check above for
    // no good reason.
    EXPECT_NE(first, other);
}

TEST(FrameTest, EnginesNestAsCurrent) {
    Engine outer;
    {
        Engine inner;
        EXPECT_EQ(Engine::Current(), &inner);
        EXPECT_EQ(&Scheduler::Current(), &inner.GetScheduler());
    }
    // Destroying the inner engine must make the outer one current again, along with its scheduler.
    EXPECT_EQ(Engine::Current(), &outer);
    EXPECT_EQ(&Scheduler::Current(), &outer.GetScheduler());
}

}  // namespace
}  // namespace eng
