// The mixer's gain staging: groups in dB feeding the master, silence at -80 dB, and voices that
// loop, end, and follow their source's settings.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <future>
#include <stdexcept>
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

// Clips keep 16-bit samples: what a voice plays is the value it was given to within one step.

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

TEST_F(MixerTest, VoicesEndLoopAndSumUnderTheLimiter) {
    const AudioClip shortClip = Constant(0.4f, 100);
    AudioSystem::PlayParams once;
    const auto a = Audio().Play(shortClip, once);
    AudioSystem::PlayParams looping;
    looping.loop = true;
    const auto b = Audio().Play(shortClip, looping);
    std::vector<float> out = Mix(150);
    EXPECT_NEAR(out[0], 0.8f, AudioClip::kPcmStep);  // two voices add up
    EXPECT_NEAR(out[99 * 2], 0.8f, AudioClip::kPcmStep);
    EXPECT_NEAR(out[100 * 2], 0.4f, AudioClip::kPcmStep);  // the one-shot ended, the loop goes on
    EXPECT_FALSE(Audio().IsPlaying(a));
    EXPECT_TRUE(Audio().IsPlaying(b));
    Audio().Play(Constant(0.9f, 100), once);
    out = Mix(10);
    EXPECT_FLOAT_EQ(out[0], AudioSystem::kLimiterCeiling);  // 1.3 held at the ceiling
    Audio().Stop(b);
    Mix(100);
    EXPECT_EQ(Audio().ActiveVoiceCount(), 0);
    ExpectAll(Mix(10), 0.0f);
}

TEST_F(MixerTest, AVoiceOfAClipStillRenderingWaitsSilentlyThenPlaysFromItsStart) {
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    AudioClip clip("late", 100, Audio().OutputRate(), [released] {
        released.wait();
        std::vector<float> samples(100, 0.25f);
        samples[0] = 0.5f;
        return samples;
    });
    EXPECT_EQ(clip.SampleCount(), 100);  // known before the render ends
    EXPECT_FALSE(clip.IsReady());
    AudioSystem::PlayParams once;
    const auto voice = Audio().Play(clip, once);
    ASSERT_NE(voice, 0u);
    ExpectAll(Mix(300), 0.0f);  // longer than the clip, yet it is not used up while it waits
    EXPECT_TRUE(Audio().IsPlaying(voice));

    release.set_value();
    EXPECT_FLOAT_EQ(clip.Peak(), 0.5f);  // reading the clip waits for the render
    EXPECT_TRUE(clip.IsReady());
    std::vector<float> out = Mix(120);
    EXPECT_FLOAT_EQ(out[0], 0.5f);
    EXPECT_FLOAT_EQ(out[99 * 2], 0.25f);
    EXPECT_FLOAT_EQ(out[100 * 2], 0.0f);
    EXPECT_FALSE(Audio().IsPlaying(voice));
    EXPECT_EQ(clip.Samples().size(), 100u);
}

// A render that fails must not take the audio thread down: the waiting voice ends silently, and a
// clip already known to be broken is refused with an error naming it.
TEST_F(MixerTest, AVoiceOfAClipWhoseRenderFailsEndsSilently) {
    LogCapture log;
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    AudioClip clip("broken", 100, Audio().OutputRate(), [released]() -> std::vector<float> {
        released.wait();
        throw std::runtime_error("out of memory");
    });
    AudioSystem::PlayParams looping;
    looping.loop = true;
    const auto voice = Audio().Play(clip, looping);
    ASSERT_NE(voice, 0u);
    ExpectAll(Mix(50), 0.0f);
    release.set_value();
    clip.Pending().wait();
    ExpectAll(Mix(50), 0.0f);
    EXPECT_FALSE(Audio().IsPlaying(voice));
    EXPECT_EQ(Audio().ActiveVoiceCount(), 0);

    EXPECT_EQ(Audio().Play(clip, looping), 0u);
    EXPECT_EQ(log.Count(LogLevel::Error, "'broken'"), 1);
    EXPECT_TRUE(log.Contains("out of memory"));
    EXPECT_EQ(Audio().ActiveVoiceCount(), 0);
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
    EXPECT_NEAR(out[10 * 2], 0.2f, AudioClip::kPcmStep);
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

namespace eng {
namespace {

float Peak(const std::vector<float>& buffer) {
    float peak = 0;
    for (const float s : buffer)
        peak = std::max(peak, std::fabs(s));
    return peak;
}

// Forty shots at once, each at its own level, on a cap of eight: the eight loudest sound (the
// ones that came before them and the ones after are refused or replaced), a loop is never
// displaced by a one-shot, and however much is summed the output stays under the ceiling and
// comes back to unity gain once the burst is over.
TEST_F(MixerTest, TheVoiceCapKeepsTheLoudestAndTheSumNeverClips) {
    Audio().SetVoiceLimit(8);
    const AudioClip music = Constant(0.05f, 48000);
    AudioSystem::PlayParams loop;
    loop.loop = true;
    const auto musicVoice = Audio().Play(music, loop);
    std::vector<AudioClip> clips;
    clips.reserve(40);
    for (int i = 0; i < 40; ++i)
        clips.push_back(Constant(0.1f + 0.02f * static_cast<float>((i * 17) % 40), 4800));
    for (const AudioClip& clip : clips)
        Audio().Play(clip, AudioSystem::PlayParams{});
    EXPECT_EQ(Audio().ActiveVoiceCount(), 8);
    EXPECT_TRUE(Audio().IsPlaying(musicVoice));

    // The seven loudest one-shots are levels 39..33 of 40 steps: 0.88 + ... + 0.76, plus the music.
    float expected = 0.05f;
    for (int step = 33; step < 40; ++step)
        expected += 0.1f + 0.02f * static_cast<float>(step);
    Audio().SetFloat("MasterVolume", -20.0f);  // one tenth: the sum is heard as it is
    std::vector<float> out = Mix(1);
    EXPECT_NEAR(out[0], expected * 0.1f, 1e-4f);

    Audio().SetFloat("MasterVolume", 0.0f);  // 5.7 at full scale
    out = Mix(4000);
    EXPECT_LE(Peak(out), AudioSystem::kLimiterCeiling + 1e-6f);
    EXPECT_GT(out[2 * 3999], 0.8f) << "held under the ceiling, not gated";

    // After the one-shots the music alone returns at unity once the limiter lets go.
    Mix(800 + 48000 / 2);
    EXPECT_NEAR(Mix(1)[0], 0.05f, AudioClip::kPcmStep);
}

TEST_F(MixerTest, EachPlayVariesWithinTheClipsRange) {
    AudioClip clip = Constant(0.5f, 4800);
    clip.SetVariation(2.0f, 0.3f);
    std::vector<float> pitches, volumes;
    for (int i = 0; i < 64; ++i) {
        AudioSystem::PlayParams params;
        params.pitchVariation = clip.PitchVariation();
        params.volumeVariation = clip.VolumeVariation();
        params.volume = 0.8f;
        const auto voice = Audio().Play(clip, params);
        volumes.push_back(Audio().VoiceVolume(voice));
        Audio().Stop(voice);
    }
    const auto [vmin, vmax] = std::minmax_element(volumes.begin(), volumes.end());
    EXPECT_GE(*vmin, 0.8f * 0.7f - 1e-6f);
    EXPECT_LE(*vmax, 0.8f + 1e-6f);
    EXPECT_GT(*vmax - *vmin, 0.1f) << "the plays differ";

    // Pitch: a clip at the output rate played 2 semitones up runs 12% faster, so how far one
    // voice gets in a fixed block tells its pitch.
    float slowest = 10, fastest = 0;
    for (int i = 0; i < 64; ++i) {
        AudioSystem::PlayParams params;
        params.pitchVariation = 2.0f;
        const AudioClip ramp("ramp", std::vector<float>(4800, 0.25f), Audio().OutputRate());
        Audio().Play(ramp, params);
        int frames = 0;
        while (Audio().ActiveVoiceCount() > 0 && frames < 10000) {
            Mix(16);
            frames += 16;
        }
        const float speed = 4800.0f / static_cast<float>(frames);
        slowest = std::min(slowest, speed);
        fastest = std::max(fastest, speed);
    }
    EXPECT_GE(slowest, std::exp2(-2.0f / 12.0f) - 0.01f);
    EXPECT_LE(fastest, std::exp2(2.0f / 12.0f) + 0.01f);
    EXPECT_GT(fastest - slowest, 0.08f);
}

}  // namespace
}  // namespace eng
