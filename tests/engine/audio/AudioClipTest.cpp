// Clips keep their samples as 16-bit PCM: floats are clamped and rounded once when stored, read
// back within a step, and a clip written to a WAV file and read again is the same clip.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <limits>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/WavFile.h"

namespace eng {
namespace {

TEST(AudioClipTest, FloatsAreStoredClampedAndRoundedToSixteenBits) {
    struct Case {
        float sample;
        std::int16_t stored;
    };
    // Samples are scaled by 32768 and rounded: 0.5 gives 16384, while 1.0 would give 32768, one
    // more than 16 bits hold, and is clamped to 32767. The two tiny values scale to 0.4 and 0.6 of
    // a step and so fall on either side of the rounding point. Infinity is stored as 0 like NaN,
    // not clamped like 1.5.
    const Case cases[] = {{0.0f, 0},
                          {1.0f, 32767},
                          {-1.0f, -32768},
                          {1.5f, 32767},  // beyond full scale is clamped, not wrapped
                          {-7.0f, -32768},
                          {0.5f, 16384},
                          {-0.5f, -16384},
                          {0.25f, 8192},
                          {0.4f / 32768.0f, 0},
                          {0.6f / 32768.0f, 1},
                          {std::numeric_limits<float>::quiet_NaN(), 0},
                          {std::numeric_limits<float>::infinity(), 0}};
    for (const Case& c : cases)
        EXPECT_EQ(AudioClip::ToPcm(c.sample), c.stored) << "sample " << c.sample;
}

TEST(AudioClipTest, SamplesReadBackWithinAStepAndThePeakIsTheStoredOne) {
    std::vector<float> ramp(2001);
    for (std::size_t i = 0; i < ramp.size(); ++i)
        ramp[i] = -0.9f + 1.8f * static_cast<float>(i) / 2000.0f;
    const AudioClip clip("ramp", ramp, 48000);
    ASSERT_EQ(clip.SharedPcm()->size(), ramp.size());
    const std::vector<float> back = clip.Samples();
    ASSERT_EQ(back.size(), ramp.size());
    // Rounding to the nearest step is off by at most half a step; the extra 1e-7 allows for float
    // arithmetic.
    for (std::size_t i = 0; i < ramp.size(); ++i)
        ASSERT_NEAR(back[i], ramp[i], AudioClip::kPcmStep / 2 + 1e-7f) << "sample " << i;
    // The ramp ends at -0.9 and 0.9, and 0.9 is stored as 29491 (from 29491.2), so the peak comes
    // out slightly below 0.9.
    EXPECT_FLOAT_EQ(clip.Peak(), static_cast<float>(AudioClip::ToPcm(0.9f)) / AudioClip::kPcmFullScale);
}

TEST(AudioClipTest, AClipWrittenToAWavFileReadsBackSampleForSample) {
    std::vector<float> tone(4800);
    for (std::size_t i = 0; i < tone.size(); ++i)
        tone[i] = 0.7f * std::sin(static_cast<float>(i) * 0.0577f) + (i == 100 ? 0.5f : 0.0f);
    // Negative full scale is stored as -32768, the one value with a magnitude of exactly 1.0,
    // which the peak check below relies on.
    tone[200] = -1.0f;
    const AudioClip clip("tone", tone, 22050);
    const auto file = std::filesystem::path(testing::TempDir()) / "AudioClipTest_tone.wav";
    std::string error;
    ASSERT_TRUE(WavFile::Write(file, clip, error)) << error;
    const auto read = WavFile::Read(file, error);
    ASSERT_NE(read, nullptr) << error;
    EXPECT_EQ(read->SampleRate(), 22050);
    // Compares the stored integers without any tolerance, so a shift by one sample or a second
    // rounding would fail.
    EXPECT_EQ(*read->SharedPcm(), *clip.SharedPcm());
    EXPECT_FLOAT_EQ(read->Peak(), 1.0f);
    std::filesystem::remove(file);
}

}  // namespace
}  // namespace eng
