// Songs made as they are heard: a layer rendered in blocks, a song streamed in any blocks and
// seeked about, and a streamed voice in the mixer give exactly the samples of one whole render.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/SongScore.h"
#include "engine/audio/SongSource.h"
#include "engine/audio/SoundSynth.h"
#include "engine/audio/SynthLayer.h"
#include "engine/audio/SynthVoice.h"
#include "engine/core/Engine.h"

namespace eng {
namespace {

SynthLayer Layer(SynthWave wave, float frequency, float start, float duration) {
    SynthLayer layer;
    layer.wave = wave;
    layer.frequency = layer.frequencyEnd = frequency;
    layer.start = start;
    layer.duration = duration;
    layer.envelope = SynthEnvelope{0.01f, 0.05f, 0.6f, 0.08f, 0.5f, 2.0f};
    return layer;
}

// Every kind of state a voice carries from one block to the next.
std::vector<SynthLayer> EveryKindOfLayer() {
    std::vector<SynthLayer> layers;
    SynthLayer square = Layer(SynthWave::Square, 300, 0.0f, 0.4f);
    square.frequencyEnd = 900;
    square.lowPass = SynthFilter{4000, 500, 0.5f};
    square.dutySweep = 0.4f;
    square.drive = 2;
    layers.push_back(square);
    SynthLayer saw = Layer(SynthWave::Saw, 220, 0.05f, 0.3f);
    saw.vibratoDepth = 0.5f;
    saw.vibratoRate = 6;
    saw.slide = 0.5f;
    saw.slideChange = -1;
    saw.highPass = SynthFilter{200, 2000, 0.3f};
    layers.push_back(saw);
    SynthLayer white = Layer(SynthWave::Noise, 0, 0.1f, 0.2f);
    white.lowPass = SynthFilter{3000, 0, 0.2f};
    white.seed = 77;
    layers.push_back(white);
    SynthLayer held = Layer(SynthWave::Noise, 200, 0.0f, 0.3f);
    held.arpeggio = {{0.1f, 7}, {0.2f, 12}};
    layers.push_back(held);
    SynthLayer toZero = Layer(SynthWave::Sine, 500, 0.0f, 0.3f);
    toZero.frequencyEnd = 0;
    layers.push_back(toZero);
    SynthLayer cut = Layer(SynthWave::Triangle, 400, 0.3f, 1.0f);  // runs past the buffer's end
    cut.lowPass = SynthFilter{5000, 300, 0.1f};
    layers.push_back(cut);
    return layers;
}

TEST(SynthVoiceTest, ALayerRenderedInBlocksIsTheLayerRenderedAtOnce) {
    constexpr int kRate = 8000;
    constexpr std::size_t kLength = 4000;  // half a second: the last layer is cut
    for (const std::size_t block : {std::size_t{1}, std::size_t{7}, std::size_t{333}}) {
        for (const SynthLayer& layer : EveryKindOfLayer()) {
            std::vector<float> whole(kLength, 0.0f);
            RenderLayer(layer, kRate, whole);
            std::vector<float> blocks(kLength, 0.0f);
            const std::size_t first = SynthVoice::FirstSample(layer, kRate);
            SynthVoice voice(layer, kRate, kLength - first);
            for (std::size_t at = first; voice.Remaining() > 0; at += block)
                voice.Render(blocks.data() + at, block);
            ASSERT_EQ(blocks, whole) << "wave " << static_cast<int>(layer.wave) << " in blocks of " << block;
        }
    }
}

// Two tracks of a one-second loop at 8 kHz: notes that ring past the end, a chord, noise, and an
// echo on the first track.
SongScore SmallSong() {
    SongScore score;
    score.sampleRate = 8000;
    score.loop = true;
    score.steps = 8000;
    score.length = 8000;
    score.rendered = 10000;
    SongScore::Track echoed;
    echoed.notes = {Layer(SynthWave::Sine, 440, 0.1f, 0.3f), Layer(SynthWave::Square, 220, 0.8f, 0.5f)};
    echoed.echoDelay = 1200;
    echoed.echoFeedback = 0.5f;
    echoed.echoMix = 0.4f;
    SongScore::Track dry;
    dry.notes = {Layer(SynthWave::Noise, 0, 0.5f, 0.2f), Layer(SynthWave::Saw, 330, 0.9f, 0.2f),
                 Layer(SynthWave::Saw, 415, 0.9f, 0.2f)};
    score.tracks = {echoed, dry};
    return score;
}

// The song as one render has it: each track whole, its end folded onto its start, its echo taken
// round the loop twice, the tracks summed and scaled to the peak.
AudioClip::Pcm RenderedWhole(const SongScore& score, float peak) {
    const std::size_t n = score.steps;
    std::vector<float> song(n, 0.0f);
    for (const SongScore::Track& track : score.tracks) {
        std::vector<float> dry(score.rendered, 0.0f);
        for (const SynthLayer& note : track.notes)
            RenderLayer(note, score.sampleRate, dry);
        for (std::size_t i = n; i < dry.size(); ++i)
            dry[(i - n) % n] += dry[i];
        dry.resize(n);
        std::vector<float> wet = dry;
        if (const std::size_t delay = track.echoDelay) {
            std::vector<float> line(n, 0.0f);
            for (int round = 0; round < 2; ++round) {
                for (std::size_t i = 0; i < n; ++i)
                    line[i] = dry[i] + track.echoFeedback * line[(i + n - delay) % n];
            }
            for (std::size_t i = 0; i < n; ++i)
                wet[i] = dry[i] + track.echoMix * line[(i + n - delay) % n];
        }
        for (std::size_t i = 0; i < n; ++i)
            song[i] += wet[i];
    }
    SoundSynth::Finish(song, 0, peak, 1);
    AudioClip::Pcm pcm(n);
    std::transform(song.begin(), song.end(), pcm.begin(), AudioClip::ToPcm);
    return pcm;
}

AudioClip::Pcm ReadInBlocks(SampleStream& stream, std::size_t block) {
    AudioClip::Pcm out(stream.Length());
    for (std::size_t at = 0; at < out.size(); at += block)
        stream.Read(out.data() + at, std::min(block, out.size() - at));
    return out;
}

TEST(SongStreamTest, ReadInAnyBlocksAndSeekedAboutItIsTheSongRenderedWhole) {
    const AudioClip::Pcm whole = RenderedWhole(SmallSong(), 0.8f);
    const std::shared_ptr<const SongSource> source = SongSource::Prepare(SmallSong(), 0.8f, 1);
    int largest = 0;
    for (const std::int16_t s : whole)
        largest = std::max(largest, std::abs(static_cast<int>(s)));
    EXPECT_EQ(source->Peak(), static_cast<float>(largest) / AudioClip::kPcmFullScale);
    EXPECT_GT(largest, 20000);
    for (const std::size_t block : {std::size_t{1}, std::size_t{333}, std::size_t{8000}}) {
        const std::unique_ptr<SampleStream> stream = source->Open();
        ASSERT_EQ(ReadInBlocks(*stream, block), whole) << "in blocks of " << block;
    }
    // Forward past samples, back to an earlier one (the stream starts over), and to the start.
    const std::unique_ptr<SampleStream> stream = source->Open();
    for (const std::size_t at : {std::size_t{5000}, std::size_t{1100}, std::size_t{7999}, std::size_t{0}}) {
        stream->Seek(at);
        AudioClip::Pcm part(std::min<std::size_t>(700, whole.size() - at));
        stream->Read(part.data(), part.size());
        ASSERT_TRUE(std::equal(part.begin(), part.end(), whole.begin() + static_cast<std::ptrdiff_t>(at)))
            << "after seeking to " << at;
        EXPECT_EQ(stream->Position(), at + part.size());
    }
}

class StreamedVoiceTest : public ::testing::Test {
protected:
    AudioSystem& Audio() { return engine.GetSystem<AudioSystem>(); }
    std::vector<float> Mix(int frames) {
        std::vector<float> out(static_cast<std::size_t>(frames) * AudioSystem::kChannels, 99.0f);
        Audio().MixInto(out.data(), frames);
        return out;
    }
    // The frames that follow `from` should be the clip's samples, wrapping round its loop.
    static void ExpectSamples(const std::vector<float>& out, const std::vector<float>& clip,
                              std::size_t from) {
        for (std::size_t f = 0; f < out.size() / AudioSystem::kChannels; ++f) {
            const float expected = clip[(from + f) % clip.size()];
            ASSERT_FLOAT_EQ(out[f * AudioSystem::kChannels], expected) << "frame " << from + f;
            ASSERT_FLOAT_EQ(out[f * AudioSystem::kChannels + 1], expected) << "frame " << from + f;
        }
    }

    Engine engine;  // headless: no device, mixing on demand
};

// A looping song keeps no samples: its voice makes them as it plays, across the seam, after time
// has passed unheard (headless) and through a mute, as the stored song would have sounded.
TEST_F(StreamedVoiceTest, ALoopingSongPlaysItsSamplesAcrossTheSeamAndAfterTimeUnheard) {
    const auto clip =
        SoundSynth::FromText(R"({"format": "music", "tempo": 240, "stepsPerBeat": 4, "sampleRate": )" +
                                 std::to_string(Audio().OutputRate()) + R"(, "peak": 0.5,
        "instruments": {"lead": {"wave": "saw", "gain": 0.5, "echo": {"time": 0.1, "feedback": 0.4, "mix": 0.5},
                                 "envelope": {"attack": 0.005, "decay": 0.05, "sustain": 0.5, "release": 0.2}}},
        "patterns": {"A": {"lead": "C4 E4 G4 - . C5 - -"}}, "order": ["A"]})",
                             "loop", "sounds/loop.json");
    ASSERT_NE(clip, nullptr);
    ASSERT_NE(clip->Stream(), nullptr) << "a song keeps no samples";
    const std::vector<float> samples = clip->Samples();
    ASSERT_EQ(samples.size(), static_cast<std::size_t>(Audio().OutputRate() / 2));
    AudioSystem::PlayParams music;
    music.loop = true;
    music.group = AudioGroup::Music;
    ASSERT_NE(Audio().Play(*clip, music), 0u);
    std::size_t at = 0;
    const int seamAndMore = static_cast<int>(samples.size()) + 3000;
    ExpectSamples(Mix(seamAndMore), samples, at);
    at += static_cast<std::size_t>(seamAndMore);
    Audio().MixInto(nullptr, 5000);  // unheard: only time passes
    at += 5000;
    ExpectSamples(Mix(2048), samples, at);
    at += 2048;
    Audio().SetVolumeDb(AudioGroup::Music, AudioMixer::kSilenceDb);
    const std::vector<float> muted = Mix(7000);
    EXPECT_TRUE(std::all_of(muted.begin(), muted.end(), [](float s) { return s == 0.0f; }));
    at += 7000;
    Audio().SetVolumeDb(AudioGroup::Music, 0);
    ExpectSamples(Mix(3000), samples, at);
}

}  // namespace
}  // namespace eng
