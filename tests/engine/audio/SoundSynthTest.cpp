// Synthesised clips: pitch, length, envelope shape, the shipped sound assets, and clear errors
// for broken descriptions.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/assets/AssetDatabase.h"
#include "engine/audio/SoundSynth.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace eng {
namespace {

std::shared_ptr<AudioClip> Synth(const std::string& json) {
    return SoundSynth::FromText(json, "test", "sounds/test.json");
}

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
    float before = 0, during = 0, after = 0;
    for (std::size_t i = 0; i < 8000; ++i) {
        const float a = std::fabs(clip->Samples()[i]);
        if (i < 4000) before = std::fmax(before, a);
        if (i >= 4000 && i < 6000) during = std::fmax(during, a);
        if (i >= 6000) after = std::fmax(after, a);
    }
    EXPECT_EQ(before, 0.0f);
    EXPECT_NEAR(during, 0.5f, 1e-3f);
    EXPECT_EQ(after, 0.0f);
    EXPECT_NEAR(ZeroCrossings(clip->Samples(), 4000, 6000), 220, 2);
}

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

struct BadCase {
    const char* json;
    const char* field;  // what the error names
};

class BrokenSoundTest : public ::testing::TestWithParam<BadCase> {};

TEST_P(BrokenSoundTest, IsRefusedWithTheFileAndField) {
    LogCapture log;
    EXPECT_EQ(Synth(GetParam().json), nullptr);
    ASSERT_EQ(log.Count(LogLevel::Error), 1);
    EXPECT_TRUE(log.Contains("sounds/test.json")) << log.Entries()[0].text;
    EXPECT_TRUE(log.Contains(GetParam().field)) << log.Entries()[0].text;
}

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

TEST(SoundSynthTest, EveryShippedSoundBuilds) {
    const std::filesystem::path folder = std::filesystem::path(PATHSTRIKE_ASSETS_DIR) / "sounds";
    int count = 0;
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
    }
    EXPECT_GE(count, 6);
}

TEST(SoundSynthTest, TheAssetDatabaseBuildsSoundsByName) {
    Engine engine;
    AssetDatabase& db = engine.GetSystem<AssetDatabase>();
    db.SetRoot(PATHSTRIKE_ASSETS_DIR);
    RegisterSoundKind(db);
    AudioClip* shot = db.Get<AudioClip>("sounds/Shot");
    ASSERT_NE(shot, nullptr);
    EXPECT_EQ(shot->Name(), "Shot");
    EXPECT_EQ(db.Get<AudioClip>("sounds/Shot"), shot);  // loaded once
    EXPECT_GT(db.Get<AudioClip>("sounds/MusicLoop")->Length(), 3.9f);
}

}  // namespace
}  // namespace eng
