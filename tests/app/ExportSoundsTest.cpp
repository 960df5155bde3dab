// --export-sounds DIR: one WAV per sound and music piece of the assets, each a real, unclipped
// sound a person can listen to, and a table line for each.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "engine/audio/ClipMeasure.h"
#include "engine/audio/WavFile.h"
#include "tests/app/AppRunner.h"

namespace {

using app::test::RunPathstrike;
using eng::test::ScratchDir;

TEST(ExportSounds, WritesOneListenableWavPerSoundAndPiece) {
    ScratchDir dir;
    const auto out = dir / "wav";
    const auto run =
        RunPathstrike(dir, {"--export-sounds", out.string(), "--data-dir", (dir / "D").string()});
    ASSERT_EQ(run.exitCode, 0) << run.err;

    // Folders and extensions are dropped from the names: a description hit.json in a subfolder of
    // the sounds calls for an output whose stem is hit.
    std::set<std::string> expected;
    for (const auto& entry :
         std::filesystem::recursive_directory_iterator(PATHSTRIKE_SOURCE_DIR "/assets/sounds"))
        if (entry.path().extension() == ".json") expected.insert(entry.path().stem().string());
    std::set<std::string> written;
    for (const auto& entry : std::filesystem::directory_iterator(out)) {
        const std::string name = entry.path().stem().string();
        written.insert(name);
        std::string error;
        const auto clip = eng::WavFile::Read(entry.path(), error);
        // Stops the test with the reader's message before a null clip would be dereferenced.
        ASSERT_NE(clip, nullptr) << error;
        const eng::ClipMeasure m = eng::ClipMeasure::Of(*clip);
        EXPECT_GT(m.length, 0.02f) << name;
        // In decibels relative to full scale, -0.1 is an amplitude of about 0.989 and the -40
        // below is 0.01.
        EXPECT_LT(m.peakDb, -0.1f) << name << " reaches full scale";
        EXPECT_GT(m.rmsDb, -40.0f) << name << " is too quiet to hear over the game";
        EXPECT_NE(run.out.find(name), std::string::npos) << name << " has no table line";
    }
    // Comparing whole sets catches both a missing export and an unexpected extra file.
    EXPECT_EQ(written, expected);
}

TEST(ExportSounds, AnUnwritableFolderFailsWithItsName) {
    ScratchDir dir;
    // A regular file stands where a parent folder is needed, so creating wav under it fails
    // whatever the user's permissions, even for root.
    const auto blocker = dir / "file";
    { std::ofstream(blocker) << "x"; }
    const auto run = RunPathstrike(
        dir, {"--export-sounds", (blocker / "wav").string(), "--data-dir", (dir / "D").string()});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.err.find((blocker / "wav").string()), std::string::npos) << run.err;
}

}  // namespace
