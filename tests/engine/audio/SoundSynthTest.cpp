// Synthesised clips: pitch, length, envelope shape, the shipped sound assets, and clear errors
// for broken descriptions.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/assets/AssetDatabase.h"
#include "engine/audio/SoundSynth.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace eng {
namespace {

// A refused description comes back as null. The fixed path is the one BrokenSoundTest looks for in
// the logged error.
std::shared_ptr<AudioClip> Synth(const std::string& json) {
    return SoundSynth::FromText(json, "test", "sounds/test.json");
}

// Compares each sample with the one before it, so a tone gives two crossings a cycle: 440 Hz for
// one second gives about 880. Zero counts as positive, and the pair that straddles `from` is left
// out, so callers allow a few either way.
int ZeroCrossings(const std::vector<float>& s, std::size_t from, std::size_t to) {
    int crossings = 0;
    for (std::size_t i = from + 1; i < to; ++i) {
        if ((s[i - 1] < 0) != (s[i] < 0)) ++crossings;
    }
    return crossings;
}

TEST(SoundSynthTest, SineHasItsFrequencyAndLength) {
    const auto clip = Synth(R"({"duration": 1.0, "sampleRate": 44100,
        "envelope": {"attack": 0, "decay": 0, "sustain": 1, "release": 0},
        "oscillators": [{"wave": "sine", "frequency": 440, "gain": 0.8}]})");
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->SampleRate(), 44100);
    EXPECT_EQ(clip->SampleCount(), 44100);
    EXPECT_FLOAT_EQ(clip->Length(), 1.0f);
    EXPECT_NEAR(ZeroCrossings(clip->Samples(), 0, 44100), 880, 2);
    float peak = 0;
    for (float s : clip->Samples())
        peak = std::fmax(peak, std::fabs(s));
    EXPECT_NEAR(peak, 0.8f, 1e-3f);
}

// The pitch falls by equal ratios in equal times, 400 * (100/400)^(t/2). By 0.1 s it is already
// down to 373 Hz, so the first window expects 78 crossings and not the 80 of a steady 400 Hz. A
// linear glide would pass 250 Hz half way and give about 50 crossings there, outside 40 plus or
// minus 3.
TEST(SoundSynthTest, GlidesExponentiallyToTheEndFrequency) {
    const auto clip = Synth(R"({"duration": 2.0, "sampleRate": 8000,
        "envelope": {"attack": 0, "decay": 0, "sustain": 1, "release": 0},
        "oscillators": [{"wave": "square", "frequency": 400, "frequencyEnd": 100}]})");
    ASSERT_NE(clip, nullptr);
    // First tenth of a second near 400 Hz, last near 100 Hz: 80 and 20 crossings.
    EXPECT_NEAR(ZeroCrossings(clip->Samples(), 0, 800), 78, 4);
    EXPECT_NEAR(ZeroCrossings(clip->Samples(), 15200, 16000), 20, 2);
    // Half way it is at the geometric mean, 200 Hz.
    EXPECT_NEAR(ZeroCrossings(clip->Samples(), 7600, 8400), 40, 3);
}

// The levels follow straight lines: up to 1 at 100 ms, down to the sustain of 0.5 at 200 ms, held
// until the release starts at 1.0 - 0.2 = 0.8 s, then down to 0 at the end. At 999 ms one
// two-hundredth of the release is left: 0.5 / 200 = 0.0025.
TEST(SoundSynthTest, EnvelopeShapesTheLevel) {
    // A square wave at 0 Hz is a constant 1, so the samples are the envelope itself.
    const auto clip = Synth(R"({"duration": 1.0, "sampleRate": 8000,
        "envelope": {"attack": 0.1, "decay": 0.1, "sustain": 0.5, "release": 0.2},
        "oscillators": [{"wave": "square", "frequency": 0, "gain": 1}]})");
    ASSERT_NE(clip, nullptr);
    const auto& s = clip->Samples();
    struct Point {
        std::size_t at;
        float level;
    };
    for (const Point p :
         {Point{0, 0.0f}, Point{50, 0.5f}, Point{100, 1.0f}, Point{150, 0.75f}, Point{200, 0.5f},
          Point{500, 0.5f}, Point{800, 0.5f}, Point{900, 0.25f}, Point{999, 0.0025f}}) {
        EXPECT_NEAR(s[p.at * 8], p.level, 1e-4f) << "at " << p.at << " ms";
    }
}

// H2 has an unknown letter and A lacks its octave; both give 0 instead of a frequency. The
// oscillator's start and duration place it in samples 4000 to 6000, and outside them the clip must
// be exactly zero, not just quiet.
TEST(SoundSynthTest, NotesPlaceTimedOscillators) {
    EXPECT_FLOAT_EQ(SoundSynth::NoteFrequency("A4"), 440.0f);
    EXPECT_NEAR(SoundSynth::NoteFrequency("C4"), 261.626f, 0.01f);
    EXPECT_NEAR(SoundSynth::NoteFrequency("C#5"), 554.365f, 0.01f);
    EXPECT_NEAR(SoundSynth::NoteFrequency("Bb3"), 233.082f, 0.01f);
    EXPECT_EQ(SoundSynth::NoteFrequency("H2"), 0.0f);
    EXPECT_EQ(SoundSynth::NoteFrequency("A"), 0.0f);
    const auto clip = Synth(R"({"duration": 1.0, "sampleRate": 8000,
        "envelope": {"attack": 0, "decay": 0, "sustain": 1, "release": 0},
        "oscillators": [{"wave": "sine", "note": "A4", "start": 0.5, "duration": 0.25, "gain": 0.5}]})");
    ASSERT_NE(clip, nullptr);
    const std::vector<float> samples = clip->Samples();
    float before = 0, during = 0, after = 0;
    for (std::size_t i = 0; i < 8000; ++i) {
        const float a = std::fabs(samples[i]);
        if (i < 4000) before = std::fmax(before, a);
        if (i >= 4000 && i < 6000) during = std::fmax(during, a);
        if (i >= 6000) after = std::fmax(after, a);
    }
    EXPECT_EQ(before, 0.0f);
    EXPECT_NEAR(during, 0.5f, 1e-3f);
    EXPECT_EQ(after, 0.0f);
    EXPECT_NEAR(ZeroCrossings(clip->Samples(), 4000, 6000), 220, 2);
}

// The description names no seed, yet two separate loads must agree sample for sample. The peak is
// checked because two silent clips would be equal as well.
TEST(SoundSynthTest, NoiseIsTheSameOnEveryLoad) {
    const std::string json =
        R"({"duration": 0.1, "oscillators": [{"wave": "noise", "gain": 1}], "lowpass": 2000})";
    const auto a = Synth(json), b = Synth(json);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->Samples(), b->Samples());
    float peak = 0;
    for (float s : a->Samples())
        peak = std::fmax(peak, std::fabs(s));
    EXPECT_GT(peak, 0.05f);
}

// Shared by two suites that use `json` differently: BrokenSoundTest passes it as the whole
// description, BrokenSongTest as the lines of pattern A, which Song() wraps in an otherwise valid
// piece.
struct BadCase {
    const char* json;
    const char* field;  // what the error names
};

class BrokenSoundTest : public ::testing::TestWithParam<BadCase> {};

TEST_P(BrokenSoundTest, IsRefusedWithTheFileAndField) {
    // Has to exist before the clip is built, to catch what the build logs. The count is asserted
    // before the field checks because their failure messages read entry 0.
    LogCapture log;
    EXPECT_EQ(Synth(GetParam().json), nullptr);
    ASSERT_EQ(log.Count(LogLevel::Error), 1);
    EXPECT_TRUE(log.Contains("sounds/test.json")) << log.Entries()[0].text;
    EXPECT_TRUE(log.Contains(GetParam().field)) << log.Entries()[0].text;
}

// Oscillators are numbered from 0 and an empty one is accepted: the 50000 Hz case has `{}` first,
// and the error names oscillators[1]. A missing duration and one of 600 seconds name the same
// field.
INSTANTIATE_TEST_SUITE_P(
    Cases, BrokenSoundTest,
    ::testing::Values(
        BadCase{"{not json", "not valid JSON"}, BadCase{R"({"oscillators": [{"wave": "sine"}]})", "duration"},
        BadCase{R"({"duration": 0.1})", "oscillators"},
        BadCase{R"({"duration": 0.1, "oscillators": [{"wave": "sinus"}]})", "oscillators[0].wave"},
        BadCase{R"({"duration": 0.1, "oscillators": [{"frequency": "high"}]})", "oscillators[0].frequency"},
        BadCase{R"({"duration": 0.1, "oscillators": [{}, {"frequency": 50000}]})",
                "oscillators[1].frequency"},
        BadCase{R"({"duration": 0.1, "oscillators": [{"note": "Q9"}]})", "oscillators[0].note"},
        BadCase{R"({"duration": 0.1, "envelope": {"sustain": 2}, "oscillators": [{}]})", "envelope.sustain"},
        BadCase{R"({"duration": 600, "oscillators": [{}]})", "duration"}));

// A missing folder makes the directory iterator throw, and the counts at the end fail a folder
// that is there but nearly empty, where the loop would have little or nothing to check.
TEST(SoundSynthTest, EveryShippedSoundBuilds) {
    const std::filesystem::path folder = std::filesystem::path(PATHSTRIKE_ASSETS_DIR) / "sounds";
    int count = 0, pieces = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        if (entry.path().extension() != ".json") continue;
        std::ifstream in(entry.path());
        std::stringstream text;
        text << in.rdbuf();
        LogCapture log;
        const auto clip =
            SoundSynth::FromText(text.str(), entry.path().stem().string(), entry.path().string());
        ASSERT_NE(clip, nullptr) << entry.path();
        EXPECT_EQ(log.Count(LogLevel::Error), 0);
        EXPECT_GT(clip->SampleCount(), 0);
        float peak = 0;
        for (float s : clip->Samples())
            peak = std::fmax(peak, std::fabs(s));
        EXPECT_GT(peak, 0.05f) << entry.path() << " is nearly silent";
        EXPECT_LT(peak, 1.0f) << entry.path() << " clips";
        ++count;
        const nlohmann::json description = nlohmann::json::parse(text.str());
        // Both keys have defaults: a file without a format is an ordinary sound, and a piece that
        // says nothing about looping counts as a loop.
        if (description.value("format", "") == "music" && description.value("loop", true)) {
            // Pieces that loop behind play: at least a minute, and the jump from the last sample
            // to the first is no larger than the steps the music itself takes.
            ++pieces;
            EXPECT_GE(clip->Length(), 60.0f) << entry.path();
            const auto& s = clip->Samples();
            std::vector<float> steps(s.size() - 1);
            for (std::size_t i = 1; i < s.size(); ++i)
                steps[i - 1] = std::fabs(s[i] - s[i - 1]);
            // The limit is the 99.9th percentile of the steps, not the largest, so one sharp
            // attack can't excuse a click at the seam. With 999,999 steps the index is 998,999,
            // which leaves 999 steps at or above it.
            const auto at = steps.begin() + static_cast<std::ptrdiff_t>(steps.size() * 999 / 1000);
            std::nth_element(steps.begin(), at, steps.end());
            EXPECT_LE(std::fabs(s.front() - s.back()), *at) << entry.path() << " clicks at its loop point";
        }
    }
    EXPECT_GE(count, 20);
    EXPECT_GE(pieces, 2) << "menu music and play music";
}

// The root and the sound kind are set up before the first lookup. The key includes the folder,
// while the clip's own name is just its last part.
TEST(SoundSynthTest, TheAssetDatabaseBuildsSoundsByName) {
    Engine engine;
    AssetDatabase& db = engine.GetSystem<AssetDatabase>();
    db.SetRoot(PATHSTRIKE_ASSETS_DIR);
    RegisterSoundKind(db);
    AudioClip* shot = db.Get<AudioClip>("sounds/ShotPistol");
    ASSERT_NE(shot, nullptr);
    EXPECT_EQ(shot->Name(), "ShotPistol");
    EXPECT_EQ(db.Get<AudioClip>("sounds/ShotPistol"), shot);  // loaded once
    EXPECT_GT(shot->PitchVariation(), 0.0f) << "a shot heard many times varies";
}

}  // namespace
}  // namespace eng

namespace eng {
namespace {

// The level of one frequency in a buffer (Goertzel), as an amplitude of a full-scale sine = 1.
float ToneLevel(const std::vector<float>& s, float frequency, int rate) {
    const double w = 6.283185307179586 * frequency / rate;
    const double coeff = 2 * std::cos(w);
    double q1 = 0, q2 = 0;
    for (const float x : s) {
        const double q0 = coeff * q1 - q2 + x;
        // q2 takes the old q1 before q1 is overwritten; swapped, both would hold the newest value.
        q2 = q1;
        q1 = q0;
    }
    // Rounding can leave this just under zero when the tone is absent, hence the fmax before the
    // root.
    const double power = q1 * q1 + q2 * q2 - coeff * q1 * q2;
    // A sine of amplitude A over N samples gives a root of A * N / 2, so 2 / N brings A back: 0.5
    // over 24000 samples gives 6000, and 2 * 6000 / 24000 = 0.5. The buffer must not be empty, as
    // its size is the divisor.
    return static_cast<float>(2.0 * std::sqrt(std::fmax(power, 0.0)) / static_cast<double>(s.size()));
}

// A high square and saw note: the harmonics above half the sample rate would fold back into the
// audible band as inharmonic tones (about -20 dB for plain waves); band-limiting keeps those
// folds far below the fundamental.
TEST(SoundSynthTest, HighNotesDoNotAlias) {
    // In half a second each measured tone makes a whole number of cycles (3520 Hz makes 1760, 2240
    // Hz makes 1120), so the strong fundamental doesn't leak into the reading at a fold.
    for (const char* wave : {"square", "saw"}) {
        const auto clip = Synth(std::string(R"({"duration": 0.5, "sampleRate": 48000,
            "envelope": {"attack": 0, "decay": 0, "sustain": 1, "release": 0},
            "oscillators": [{"wave": ")") +
                                wave + R"(", "frequency": 3520, "gain": 0.5}]})");
        ASSERT_NE(clip, nullptr);
        const float fundamental = ToneLevel(clip->Samples(), 3520, 48000);
        // Harmonics 9, 11 and 13 (31680, 38720, 45760 Hz) fold to 16320, 9280 and 2240 Hz.
        for (const float alias : {16320.0f, 9280.0f, 2240.0f}) {
            const float level = ToneLevel(clip->Samples(), alias, 48000);
            // Plain square and saw waves have harmonic 9 at 1/9 of the fundamental, about -19 dB,
            // and harmonic 13 at 1/13, about -22 dB, so a limit of -30 dB fails their folds.
            EXPECT_LT(20 * std::log10(level / fundamental), -30.0f) << wave << " fold at " << alias << " Hz";
        }
    }
}

// The punch lifts the end of the attack to 2, so a gain of 0.5 keeps that peak at full scale
// instead of beyond it.
TEST(SoundSynthTest, PunchAndCurveShapeTheDecay) {
    const auto clip = Synth(R"({"duration": 1.0, "sampleRate": 8000,
        "envelope": {"attack": 0.1, "decay": 0.2, "sustain": 0.5, "release": 0.2, "punch": 1, "curve": 2},
        "oscillators": [{"wave": "square", "frequency": 0, "gain": 0.5}]})");
    ASSERT_NE(clip, nullptr);
    const auto& s = clip->Samples();
    // The decay runs from 100 to 300 ms and from 2 down to 0.5. At 200 ms half its time is left,
    // and 0.5 squared is 0.25, so a quarter of the 1.5 drop remains: 0.5 + 0.375 = 0.875, or
    // 0.4375 after the gain.
    EXPECT_NEAR(s[100 * 8], 0.5f * 2.0f, 1e-3f);  // the attack ends at 1 + punch
    // Half way through the decay a curve of 2 has fallen three quarters of the way.
    EXPECT_NEAR(s[200 * 8], 0.5f * (2.0f - 1.5f * 0.75f), 1e-3f);
    EXPECT_NEAR(s[500 * 8], 0.25f, 1e-3f);
}

// Twelve semitones double the pitch from half way on: 200 Hz for half a second gives 200
// crossings, then 400 Hz gives 400. The duty moves the fall within a cycle but leaves two
// crossings in each.
TEST(SoundSynthTest, ArpeggioAndDutyChangeTheTone) {
    const auto clip = Synth(R"({"duration": 1.0, "sampleRate": 48000,
        "envelope": {"attack": 0, "decay": 0, "sustain": 1, "release": 0},
        "oscillators": [{"wave": "square", "frequency": 200, "duty": 0.25,
                         "arpeggio": [{"at": 0.5, "semitones": 12}]}]})");
    ASSERT_NE(clip, nullptr);
    const std::vector<float> samples = clip->Samples();  // a copy each call
    EXPECT_NEAR(ZeroCrossings(samples, 0, 24000), 200, 4);
    EXPECT_NEAR(ZeroCrossings(samples, 24000, 48000), 400, 4);
    // A quarter duty is high a quarter of the time.
    int high = 0;
    for (std::size_t i = 0; i < 24000; ++i)
        high += samples[i] > 0 ? 1 : 0;
    EXPECT_NEAR(high / 24000.0, 0.25, 0.01);
}

// Puts the given lines into pattern A of a small piece with two instruments. A step is 60 / 120 /
// 4 = 0.125 s, or 1000 samples at 8 kHz. By default the pattern plays twice.
std::shared_ptr<AudioClip> Song(const std::string& lines, const std::string& order = R"(["A", "A"])") {
    return Synth(R"({"format": "music", "tempo": 120, "stepsPerBeat": 4, "sampleRate": 8000,
        "instruments": {"pad": {"wave": "sine", "gain": 0.5,
                                "envelope": {"attack": 0.01, "decay": 0, "sustain": 1, "release": 0.4}},
                        "tick": {"wave": "square", "note": "C5", "gain": 0.2,
                                 "envelope": {"attack": 0.001, "decay": 0.02, "sustain": 0, "release": 0.01}}},
        "patterns": {"A": )" +
                 lines + R"(}, "order": )" + order + "}");
}

// Eight sixteenths at 120 bpm are one second. The held note at the end of the song rings past
// it, and its release is heard at the start of the loop, so nothing jumps at the seam.
TEST(MusicSynthTest, StepsHoldsAndTheLoopSeam) {
    // The held note covers steps 6 and 7 of each pattern. The second one ends with the song at 2.0
    // s, and its 0.4 s release folds onto samples 0 to 3200. The tick line has four steps, so it
    // starts over at sample 4000; between the two lies the silence checked below.
    const auto clip = Song(R"({"pad": ". . . . . . A4 -", "tick": "x . . ."})");
    ASSERT_NE(clip, nullptr);
    const auto& s = clip->Samples();
    ASSERT_EQ(s.size(), 16000u);  // two patterns of a second at 8 kHz
    auto loudest = [&](std::size_t from, std::size_t to) {
        float peak = 0;
        for (std::size_t i = from; i < to; ++i)
            peak = std::fmax(peak, std::fabs(s[i]));
        return peak;
    };
    EXPECT_GT(loudest(1000, 2000), 0.1f) << "the last note's release wraps to the start";
    EXPECT_LT(loudest(3400, 3900), 0.01f) << "released, and the second tick not yet there";
    EXPECT_GT(loudest(4000, 4100), 0.1f) << "the tick line repeats within the pattern";
    // A4 held two steps from 0.75 s: 440 Hz.
    EXPECT_NEAR(ZeroCrossings(s, 6100, 6900), 88, 3);
    // The seam is no larger a step than the signal takes anywhere else.
    float largestStep = 0;
    for (std::size_t i = 1; i < s.size(); ++i)
        largestStep = std::fmax(largestStep, std::fabs(s[i] - s[i - 1]));
    EXPECT_LE(std::fabs(s.front() - s.back()), largestStep);
}

// `echo` is pasted into the instrument's JSON just before its envelope, so it is either empty or a
// whole member with its trailing comma. The tick on step 7 starts at sample 7000 of 8000.
std::shared_ptr<AudioClip> EchoedTick(const std::string& echo) {
    return Synth(R"({"format": "music", "tempo": 120, "stepsPerBeat": 4, "sampleRate": 8000,
        "instruments": {"tick": {"wave": "square", "note": "C5", "gain": 0.4, )" +
                 echo + R"(
                                 "envelope": {"attack": 0.001, "decay": 0.02, "sustain": 0, "release": 0.01}}},
        "patterns": {"A": {"tick": ". . . . . . . x"}}, "order": ["A"]})");
}

// The echo of a looped piece is a feedback delay run round the loop twice: the tick on the last
// step echoes at the start of the loop, and every sample is the dry one plus the delayed line's.
TEST(MusicSynthTest, EchoFollowsTheDelayLineRoundTheLoop) {
    const auto dryClip = EchoedTick("");
    const auto wetClip = EchoedTick(R"("echo": {"time": 0.3, "feedback": 0.5, "mix": 0.6},)");
    ASSERT_NE(dryClip, nullptr);
    ASSERT_NE(wetClip, nullptr);
    const std::vector<float> dry = dryClip->Samples();
    const std::vector<float> wet = wetClip->Samples();
    ASSERT_EQ(dry.size(), 8000u);
    ASSERT_EQ(wet.size(), dry.size());
    const std::size_t n = dry.size(), delay = 2400;
    std::vector<float> line(n, 0.0f);
    // In the first pass the tick at 7000 comes too late to reach the start of the loop. The second
    // pass finds it there: sample 1400 reads (1400 + 8000 - 2400) % 8000 = 7000. Adding n before
    // taking off the delay keeps the unsigned index from wrapping below zero.
    for (int pass = 0; pass < 2; ++pass) {
        for (std::size_t i = 0; i < n; ++i)
            line[i] = dry[i] + 0.5f * line[(i + n - delay) % n];
    }
    float largest = 0;
    for (std::size_t i = 0; i < n; ++i) {
        ASSERT_NEAR(wet[i], dry[i] + 0.6f * line[(i + n - delay) % n], 1e-4f) << "sample " << i;
        largest = std::max(largest, std::fabs(wet[i]));
    }
    auto loudest = [&](const std::vector<float>& s, std::size_t from, std::size_t to) {
        float peak = 0;
        for (std::size_t i = from; i < to; ++i)
            peak = std::fmax(peak, std::fabs(s[i]));
        return peak;
    };
    // The dry clip is silent just where the echo is due. The tick of 0.4 comes back at 1400 as 0.6
    // * 0.4 = 0.24, and at 3800 as 0.6 * 0.5 * 0.4 = 0.12.
    EXPECT_LT(loudest(dry, 1400, 1700), 1e-4f);
    EXPECT_GT(loudest(wet, 1400, 1700), 0.1f) << "the last tick's echo wraps to the start";
    EXPECT_GT(loudest(wet, 3800, 4100), 0.05f) << "and its echo echoes again";
    EXPECT_GT(largest, 0.1f);
}

class BrokenSongTest : public ::testing::TestWithParam<BadCase> {};

TEST_P(BrokenSongTest, IsRefusedWithTheFileAndField) {
    LogCapture log;
    EXPECT_EQ(Song(GetParam().json), nullptr);
    ASSERT_EQ(log.Count(LogLevel::Error), 1);
    EXPECT_TRUE(log.Contains(GetParam().field)) << log.Entries()[0].text;
}

// Steps in a message count from 1: H4 is the second. A two-step tick doesn't fit evenly into three
// steps, unlike the four-step tick that repeats within eight in the seam test.
INSTANTIATE_TEST_SUITE_P(Cases, BrokenSongTest,
                         ::testing::Values(BadCase{R"({"drums": "x"})", "patterns.A.drums"},
                                           BadCase{R"({"pad": "A4 H4"})", "'H4' at step 2"},
                                           BadCase{R"({"pad": "A4 - -", "tick": "x ."})", "patterns.A.tick"},
                                           BadCase{R"({"pad": ""})", "has no steps"}));

// Order entries are numbered from 0, so the unknown B is order[1]; one bad entry refuses the whole
// piece.
TEST(MusicSynthTest, OrderNamesOnlyKnownPatterns) {
    LogCapture log;
    EXPECT_EQ(Song(R"({"pad": "A4"})", R"(["A", "B"])"), nullptr);
    EXPECT_TRUE(log.Contains("order[1]"));
}

}  // namespace
}  // namespace eng
