/*
 * Steps particle systems through an engine in frames of 0.02 s and checks emission, lifetime,
 * looping, the particle cap, motion and seeding. The tests create their Engine before any object,
 * configure an effect through MakeEffect and then call StepFrame, which is what emits, moves and
 * expires particles. Results are read from particle counts, the playing and alive flags and the
 * particles themselves. Expected values follow from frames times step times time scale.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSystem.h"

namespace eng {
namespace {

constexpr float kDt = 0.02f;

// Activation comes last, so playback starts with the final settings and not with the defaults the
// component was added with.
ParticleSystem* MakeEffect(ParticleSettings settings) {
    GameObject* go = GameObject::Create("Fx");
    go->SetActive(false);  // authored first, as a template would be
    auto* ps = go->AddComponent<ParticleSystem>();
    ps->Settings() = std::move(settings);
    go->SetActive(true);
    return ps;
}

/// Steps until the system reports dead, returning the game seconds that took (or -1).
double RunUntilDead(Engine& engine, ParticleSystem& ps, int maxFrames = 1000) {
    // Taken from the scaled game clock and not from the number of frames, so results can be
    // compared across time scales.
    const double start = Time::TimeSinceStart();
    for (int i = 0; i < maxFrames; ++i) {
        engine.StepFrame(kDt);
        if (!ps.IsAlive()) return Time::TimeSinceStart() - start;
    }
    return -1;
}

TEST(ParticleSystem, BurstsEmitTheirCountsAtTheirTimes) {
    Engine engine;
    ParticleSettings s;
    s.duration = 1;
    s.startLifetime = {5, 5};
    s.bursts = {{0, 10}, {0.5f, 4}, {0.5f, 1}};
    ParticleSystem* ps = MakeEffect(s);
    EXPECT_TRUE(ps->IsPlaying());  // play on awake
    // Activation starts playback but emits nothing by itself; even the burst at time 0 waits for
    // the first frame.
    EXPECT_EQ(ps->ParticleCount(), 0);
    engine.StepFrame(kDt);
    EXPECT_EQ(ps->ParticleCount(), 10);
    for (int i = 0; i < 23; ++i)
        engine.StepFrame(kDt);  // t = 0.48
    EXPECT_EQ(ps->ParticleCount(), 10);
    engine.StepFrame(kDt);
    engine.StepFrame(kDt);  // t = 0.52
    // 10 from the first burst plus 4 and 1 from the two at 0.5 s: bursts that share a time add up.
    EXPECT_EQ(ps->ParticleCount(), 15);
    for (int i = 0; i < 40; ++i)
        engine.StepFrame(kDt);  // past the one-second cycle: no loop
    EXPECT_EQ(ps->ParticleCount(), 15);
    // 66 frames make 1.32 s, past the one-second cycle but well within the five-second lifetime,
    // so emission is over while the system still counts as alive.
    EXPECT_FALSE(ps->IsEmitting());
    EXPECT_TRUE(ps->IsAlive());
}

TEST(ParticleSystem, LifetimeRunsOnScaledTime) {
    for (float scale : {1.f, 0.5f, 2.f}) {
        SCOPED_TRACE(scale);
        Engine engine;
        Time::SetTimeScale(scale);
        ParticleSettings s;
        s.duration = 0.1f;
        s.startLifetime = {1, 1};
        s.bursts = {{0, 3}};
        ParticleSystem* ps = MakeEffect(s);
        // At scale 0.5 a frame adds 0.01 s of game time, so 1.01 is expected within 0.01; at scale
        // 2 it is 1.04 within 0.04.
        const double gameSeconds = RunUntilDead(engine, *ps);
        // One second of game time after the burst, whatever the scale; the frame step is the
        // resolution.
        EXPECT_NEAR(gameSeconds, 1.0 + kDt * scale, kDt * scale + 1e-6);
        EXPECT_FALSE(ps->IsPlaying());
        EXPECT_EQ(ps->ParticleCount(), 0);
    }
}

TEST(ParticleSystem, FrozenTimeFreezesEverything) {
    Engine engine;
    Time::SetTimeScale(0);
    ParticleSettings s;
    s.bursts = {{0, 5}};
    s.rateOverTime = 100;
    ParticleSystem* ps = MakeEffect(s);
    for (int i = 0; i < 50; ++i)
        engine.StepFrame(kDt);
    EXPECT_EQ(ps->ParticleCount(), 0);
    EXPECT_TRUE(ps->IsAlive());
    // The effect's clock has stood at 0 so far, so the burst due at time 0 is still pending and
    // comes out on the first running frame.
    Time::SetTimeScale(1);
    engine.StepFrame(kDt);
    EXPECT_EQ(ps->ParticleCount(), 5 + 2);  // the burst and 100/s for 0.02 s
}

TEST(ParticleSystem, LoopingRepeatsBurstsEachCycleAndRateAccumulates) {
    Engine engine;
    ParticleSettings s;
    s.duration = 0.5f;
    s.looping = true;
    // Nothing expires during the run, so the particle count equals the total emitted.
    s.startLifetime = {100, 100};
    s.bursts = {{0, 2}};
    s.rateOverTime = 10;
    ParticleSystem* ps = MakeEffect(s);
    for (int i = 0; i < 90; ++i)
        engine.StepFrame(kDt);  // 1.8 s: cycles begin at 0, 0.5, 1 and 1.5
    // Four bursts of 2 and 18 from the rate (one either way from float rounding of the steps).
    EXPECT_NEAR(ps->ParticleCount(), 4 * 2 + 18, 1);
}

TEST(ParticleSystem, StopKeepsLiveParticlesAndClearRemovesThem) {
    Engine engine;
    ParticleSettings s;
    s.looping = true;
    s.startLifetime = {0.5f, 0.5f};
    s.rateOverTime = 50;
    s.maxParticles = 12;
    ParticleSystem* ps = MakeEffect(s);
    for (int i = 0; i < 20; ++i)
        engine.StepFrame(kDt);
    // 0.4 s at 50 per second would give about 20 particles, none of them expired yet, so 12 can
    // only be the cap.
    EXPECT_EQ(ps->ParticleCount(), 12);  // capped
    ps->Stop();
    EXPECT_FALSE(ps->IsPlaying());
    EXPECT_TRUE(ps->IsAlive());
    const double lasted = RunUntilDead(engine, *ps);
    // Rules out the -1 that RunUntilDead returns on running out of frames, which the upper bound
    // alone would accept.
    EXPECT_GT(lasted, 0.0);
    EXPECT_LE(lasted, 0.5 + 1e-6);

    ps->Play();
    engine.StepFrame(kDt);
    engine.StepFrame(kDt);
    EXPECT_GT(ps->ParticleCount(), 0);
    ps->StopAndClear();
    // No frame is stepped in between: clearing takes effect at once, unlike Stop, which lets
    // particles live out their time.
    EXPECT_FALSE(ps->IsAlive());
}

TEST(ParticleSystem, StartDelayAndMotion) {
    Engine engine;
    ParticleSettings s;
    s.startDelay = 0.11f;
    s.startLifetime = {10, 10};
    s.startSpeed = {5, 5};
    s.shape = ParticleShape::Cone;
    // With no angle and no radius the cone fires from its origin straight along forward, so the
    // path can be worked out by hand.
    s.shapeAngle = 0;
    s.shapeRadius = 0;
    s.gravityModifier = 1;
    s.bursts = {{0, 1}};
    ParticleSystem* ps = MakeEffect(s);
    ps->Transform().SetPosition({1, 2, 3});
    ps->Transform().SetEulerAngles({0, 90, 0});  // forward is +x
    for (int i = 0; i < 5; ++i)
        engine.StepFrame(kDt);
    EXPECT_EQ(ps->ParticleCount(), 0);  // still in the delay (0.11 s)
    // The sixth frame reaches 0.12 s, the first to pass the delay.
    engine.StepFrame(kDt);
    ASSERT_EQ(ps->ParticleCount(), 1);
    for (int i = 0; i < 50; ++i)
        engine.StepFrame(kDt);  // one second of flight
    const Particle& p = ps->Particles()[0];
    EXPECT_NEAR(p.position.x, 1 + 5.f, 0.05f);
    EXPECT_NEAR(p.position.z, 3.f, 1e-3f);
    // Fifty such steps fall 9.81 * 0.02 * 0.02 * (50 * 51 / 2) = 5.00 instead of the exact 4.905,
    // hence the wide tolerance.
    EXPECT_NEAR(p.position.y, 2 - 0.5f * 9.81f, 0.15f);  // semi-implicit Euler, 20 ms steps
    EXPECT_LT(p.velocity.y, -9.f);
}

TEST(ParticleSystem, TemplatesDoNotPlayAndTheSameSeedRepeats) {
    Engine engine;
    ParticleSettings s;
    s.seed = 42;
    s.bursts = {{0, 20}};
    auto tree = GameObject::CreateDetached("Template");
    auto* inert = tree->AddComponent<ParticleSystem>();
    inert->Settings() = s;
    EXPECT_FALSE(inert->IsPlaying());
    ParticleSystem* a = MakeEffect(s);
    ParticleSystem* b = MakeEffect(s);
    engine.StepFrame(kDt);
    ASSERT_EQ(a->ParticleCount(), 20);
    // Comparing particle by particle shows that the seed, not the instance, decides the random
    // sequence.
    for (int i = 0; i < 20; ++i)
        EXPECT_EQ(a->Particles()[i].velocity, b->Particles()[i].velocity);
}

}  // namespace
}  // namespace eng
