// The mixer's gain staging: groups in dB feeding the master, silence at -80 dB, and voices that
// loop, end, and follow their source's settings.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace eng {
namespace {

class MixerTest : public ::testing::Test {
protected:
    AudioSystem& Audio() { return engine.GetSystem<AudioSystem>(); }
    /// A clip holding one value, at the output rate so samples map one to one.
    AudioClip Constant(float value, int frames) {
        return AudioClip("dc", std::vector<float>(static_cast<std::size_t>(frames), value),
                         Audio().OutputRate());
    }
    std::vector<float> Mix(int frames) {
        std::vector<float> out(static_cast<std::size_t>(frames) * AudioSystem::kChannels, 99.0f);
        Audio().MixInto(out.data(), frames);
        return out;
    }
    static void ExpectAll(const std::vector<float>& buffer, float value) {
        for (std::size_t i = 0; i < buffer.size(); ++i)
            ASSERT_FLOAT_EQ(buffer[i], value) << "sample " << i;
    }

    Engine engine;  // headless: no device, mixing on demand
};

struct GainCase {
    float masterDb, soundsDb, musicDb;
    AudioGroup group;
    float expected;  // output for a 0.5 input
};

class GainTest : public MixerTest, public ::testing::WithParamInterface<GainCase> {};

TEST_P(GainTest, GroupAndMasterVolumesMultiply) {
    const GainCase c = GetParam();
    ASSERT_FALSE(Audio().HasDevice());
    EXPECT_TRUE(Audio().SetFloat("MasterVolume", c.masterDb));
    EXPECT_TRUE(Audio().SetFloat("SoundsVolume", c.soundsDb));
    EXPECT_TRUE(Audio().SetFloat("MusicVolume", c.musicDb));
    const AudioClip clip = Constant(0.5f, 4096);
    AudioSystem::PlayParams params;
    params.group = c.group;
    Audio().Play(clip, params);
    const std::vector<float> out = Mix(512);
    if (c.expected == 0.0f) {
        ExpectAll(out, 0.0f);  // exactly silent, not merely quiet
    } else {
        for (float s : out)
            ASSERT_NEAR(s, c.expected, 1e-5f);
    }
}

constexpr float kHalf = -6.0206f;  // 20 log10(0.5)

INSTANTIATE_TEST_SUITE_P(
    Cases, GainTest,
    ::testing::Values(GainCase{0, 0, 0, AudioGroup::Sounds, 0.5f},     // unity
                      GainCase{0, -80, 0, AudioGroup::Sounds, 0.0f},   // muted group
                      GainCase{0, -120, 0, AudioGroup::Sounds, 0.0f},  // below the floor
                      GainCase{-80, 0, 0, AudioGroup::Music, 0.0f},    // muted master mutes all
                      GainCase{-80, 0, 0, AudioGroup::Master, 0.0f},
                      GainCase{0, -80, 0, AudioGroup::Music, 0.5f},           // other groups unaffected
                      GainCase{kHalf, kHalf, 0, AudioGroup::Sounds, 0.125f},  // 0.5 * 0.5 * 0.5
                      GainCase{kHalf, 0, kHalf, AudioGroup::Music, 0.125f},
                      GainCase{kHalf, -80, -80, AudioGroup::Master, 0.25f}));  // master only

TEST_F(MixerTest, ParametersAreReadBackAndUnknownOnesRefused) {
    LogCapture log;
    float db = 1;
    EXPECT_TRUE(Audio().GetFloat("MasterVolume", db));
    EXPECT_FLOAT_EQ(db, 0.0f);
    EXPECT_TRUE(Audio().SetFloat("MasterVolume", -200.0f));
    EXPECT_TRUE(Audio().GetFloat("MasterVolume", db));
    EXPECT_FLOAT_EQ(db, AudioMixer::kSilenceDb);
    EXPECT_FALSE(Audio().SetFloat("Volume", 0));
    EXPECT_FALSE(Audio().SetFloat("MusicVolume", std::nanf("")));
    EXPECT_EQ(log.Count(LogLevel::Warning, "Volume"), 2);
    EXPECT_FLOAT_EQ(AudioMixer::DbToGain(0), 1.0f);
    EXPECT_FLOAT_EQ(AudioMixer::DbToGain(-80), 0.0f);
    EXPECT_NEAR(AudioMixer::DbToGain(-20), 0.1f, 1e-6f);
}

TEST_F(MixerTest, VoicesEndLoopAndSumWithClamping) {
    const AudioClip shortClip = Constant(0.4f, 100);
    AudioSystem::PlayParams once;
    const auto a = Audio().Play(shortClip, once);
    AudioSystem::PlayParams looping;
    looping.loop = true;
    const auto b = Audio().Play(shortClip, looping);
    std::vector<float> out = Mix(150);
    EXPECT_FLOAT_EQ(out[0], 0.8f);  // two voices add up
    EXPECT_FLOAT_EQ(out[99 * 2], 0.8f);
    EXPECT_FLOAT_EQ(out[100 * 2], 0.4f);  // the one-shot ended, the loop goes on
    EXPECT_FALSE(Audio().IsPlaying(a));
    EXPECT_TRUE(Audio().IsPlaying(b));
    Audio().Play(Constant(0.9f, 100), once);
    out = Mix(10);
    EXPECT_FLOAT_EQ(out[0], 1.0f);  // 1.3 clamped
    Audio().Stop(b);
    Mix(100);
    EXPECT_EQ(Audio().ActiveVoiceCount(), 0);
    ExpectAll(Mix(10), 0.0f);
}

TEST_F(MixerTest, PitchChangesSpeedAndResamplesOtherRates) {
    // A ramp 0..99 at the output rate: pitch 2 reads every second sample and ends twice as soon.
    std::vector<float> ramp(100);
    for (int i = 0; i < 100; ++i)
        ramp[static_cast<std::size_t>(i)] = i / 100.0f;
    const AudioClip clip("ramp", ramp, Audio().OutputRate());
    AudioSystem::PlayParams params;
    params.pitch = 2.0f;
    const auto voice = Audio().Play(clip, params);
    std::vector<float> out = Mix(50);
    EXPECT_FLOAT_EQ(out[10 * 2], 0.2f);
    EXPECT_FALSE(Audio().IsPlaying(voice));
    // A clip at half the output rate lasts twice as many output frames.
    const AudioClip slow("slow", std::vector<float>(100, 0.5f), Audio().OutputRate() / 2);
    const auto v = Audio().Play(slow, {});
    Mix(199);
    EXPECT_TRUE(Audio().IsPlaying(v));
    Mix(2);
    EXPECT_FALSE(Audio().IsPlaying(v));
}

TEST_F(MixerTest, SourcesPlayStopAndFollowTheirObject) {
    const AudioClip clip = Constant(0.5f, 48000);
    GameObject* go = GameObject::Create("Speaker");
    auto* source = go->AddComponent<AudioSource>();
    source->SetClip(const_cast<AudioClip*>(&clip));
    source->SetVolume(0.5f);
    source->SetOutputGroup(AudioGroup::Music);
    source->SetLoop(true);
    source->Play();
    EXPECT_TRUE(source->IsPlaying());
    source->PlayOneShot(clip, 0.5f);  // 0.5 * 0.5 * 0.5 on top of 0.5 * 0.5
    EXPECT_FLOAT_EQ(Mix(1)[0], 0.375f);
    source->SetVolume(1.0f);  // applies to the playing clip
    EXPECT_FLOAT_EQ(Mix(1)[0], 0.625f);

    go->SetActive(false);  // deactivation stops everything the source plays
    EXPECT_FALSE(source->IsPlaying());
    EXPECT_EQ(Audio().ActiveVoiceCount(), 0);
    source->Play();  // ignored while inactive
    EXPECT_EQ(Audio().ActiveVoiceCount(), 0);

    source->SetPlayOnAwake(true);
    go->SetActive(true);
    EXPECT_TRUE(source->IsPlaying());
    source->Stop();
    EXPECT_EQ(Audio().ActiveVoiceCount(), 0);
}

TEST_F(MixerTest, WithoutADeviceVoicesAdvanceWithFrameTime) {
    const AudioClip clip = Constant(0.5f, Audio().OutputRate() / 10);  // 0.1 s
    const auto voice = Audio().Play(clip, {});
    engine.StepFrame(0.05f);
    EXPECT_TRUE(Audio().IsPlaying(voice));
    engine.StepFrame(0.06f);
    EXPECT_FALSE(Audio().IsPlaying(voice));
}

}  // namespace
}  // namespace eng
