// Costs of the game's sound at start-up and in play: synthesising every sound and music piece of
// the assets (what loading the sound configuration does; a song is prepared, then streamed whole),
// mixing a busy moment of 32 voices into one 1,024-frame output block (what the audio thread does
// every 21 ms at 48 kHz), and a streamed song's block.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/SoundSynth.h"
#include "engine/core/Engine.h"

namespace {

struct Description {
    std::string name, file, text;
};

std::vector<Description> ShippedSounds(const std::string& only = {}) {
    std::vector<Description> all;
    for (const auto& entry :
         std::filesystem::directory_iterator(std::filesystem::path(PATHSTRIKE_ASSETS_DIR) / "sounds")) {
        if (entry.path().extension() != ".json") continue;
        if (!only.empty() && entry.path().stem() != only) continue;
        std::ifstream in(entry.path());
        std::stringstream text;
        text << in.rdbuf();
        all.push_back({entry.path().stem().string(), entry.path().string(), text.str()});
    }
    return all;
}

void Synthesise(benchmark::State& state, const std::vector<Description>& sounds) {
    double seconds = 0;
    for (auto _ : state) {
        seconds = 0;
        for (const Description& d : sounds) {
            const auto clip = eng::SoundSynth::FromText(d.text, d.name, d.file);
            if (!clip) {
                state.SkipWithError(("cannot build " + d.file).c_str());
                return;
            }
            seconds += clip->Length();
            benchmark::DoNotOptimize(clip->Samples().data());
        }
    }
    state.counters["sounds"] = static_cast<double>(sounds.size());
    state.counters["audio_s"] = seconds;
}

void BM_SynthesiseEverySound(benchmark::State& state) {
    Synthesise(state, ShippedSounds());
}
BENCHMARK(BM_SynthesiseEverySound)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_SynthesiseMusicMenu(benchmark::State& state) {
    Synthesise(state, ShippedSounds("MusicMenu"));
}
BENCHMARK(BM_SynthesiseMusicMenu)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_SynthesiseMusicPlay(benchmark::State& state) {
    Synthesise(state, ShippedSounds("MusicPlay"));
}
BENCHMARK(BM_SynthesiseMusicPlay)->Unit(benchmark::kMillisecond)->Iterations(3);

// 32 voices of real game sounds at assorted pitches (so every voice resamples), sounds and music
// groups, and the limiter working on a sum well above full scale.
void BM_Mix32VoicesPerBlock(benchmark::State& state) {
    eng::Engine engine;  // headless: the mix is pulled here instead of by a device
    eng::AudioSystem& audio = engine.GetSystem<eng::AudioSystem>();
    std::vector<std::shared_ptr<eng::AudioClip>> clips;
    for (const Description& d : ShippedSounds())
        if (d.name.rfind("Music", 0) != 0) clips.push_back(eng::SoundSynth::FromText(d.text, d.name, d.file));
    constexpr int kVoices = 32;
    for (int i = 0; i < kVoices; ++i) {
        eng::AudioSystem::PlayParams params;
        params.loop = true;  // keeps all 32 sounding for the whole run
        params.pitch = 0.8f + 0.025f * static_cast<float>(i);
        params.volume = 0.5f;
        params.group = i % 4 == 0 ? eng::AudioGroup::Music : eng::AudioGroup::Sounds;
        audio.Play(*clips[static_cast<std::size_t>(i) % clips.size()], params);
    }
    std::vector<float> block(1024 * eng::AudioSystem::kChannels);
    for (auto _ : state) {
        audio.MixInto(block.data(), 1024);
        benchmark::DoNotOptimize(block.data());
    }
    state.counters["voices"] = audio.ActiveVoiceCount();
    // How many times faster than real time: one block is 1024 / 48000 s of sound.
    state.counters["x_realtime"] =
        benchmark::Counter(1024.0 / audio.OutputRate(), benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_Mix32VoicesPerBlock)->Unit(benchmark::kMicrosecond);

// The play music as the menu and a level hear it: one looping voice whose samples the song's
// stream makes as the block is mixed (what a song costs the audio thread, which keeps no samples).
void BM_MixStreamedSongPerBlock(benchmark::State& state) {
    eng::Engine engine;
    eng::AudioSystem& audio = engine.GetSystem<eng::AudioSystem>();
    const Description song = ShippedSounds("MusicPlay").at(0);
    const auto clip = eng::SoundSynth::FromText(song.text, song.name, song.file);
    if (!clip) {
        state.SkipWithError(("cannot build " + song.file).c_str());
        return;
    }
    clip->Peak();  // waits for the song's preparation
    eng::AudioSystem::PlayParams params;
    params.loop = true;
    params.group = eng::AudioGroup::Music;
    audio.Play(*clip, params);
    std::vector<float> block(1024 * eng::AudioSystem::kChannels);
    for (auto _ : state) {
        audio.MixInto(block.data(), 1024);
        benchmark::DoNotOptimize(block.data());
    }
    state.counters["x_realtime"] =
        benchmark::Counter(1024.0 / audio.OutputRate(), benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_MixStreamedSongPerBlock)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
