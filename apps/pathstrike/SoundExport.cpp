/*
 * Exports the sounds in one pass over the database's ids, where a sound that fails to build, write
 * or read back is counted and skipped so the rest still come out. Table rows go to stdout and the
 * write and read errors to stderr, and the count decides the exit code.
 */
#include "apps/pathstrike/SoundExport.h"

#include <cstdio>
#include <iostream>
#include <string>

#include "engine/assets/AssetDatabase.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/ClipMeasure.h"
#include "engine/audio/WavFile.h"

namespace app {

int ExportSounds(eng::AssetDatabase& assets, const std::filesystem::path& directory) {
    std::error_code error;
    std::filesystem::create_directories(directory, error);
    // Without the folder no file could be written, so the run ends here, before the table's
    // heading is printed.
    if (error) {
        std::cerr << "--export-sounds: cannot create " << directory.string() << ": " << error.message()
                  << '\n';
        return 1;
    }
    int failures = 0;
    std::printf("%-24s %9s %9s %9s %10s\n", "sound", "length s", "peak dB", "RMS dB", "centroid");
    for (const std::string& id : assets.Ids("sounds")) {
        const eng::AudioClip* clip = assets.Get<eng::AudioClip>(id);  // a broken one is named by the database
        if (!clip) {
            ++failures;
            continue;
        }
        const std::filesystem::path file = directory / (clip->Name() + ".wav");
        std::string problem;
        if (!eng::WavFile::Write(file, *clip, problem)) {
            std::cerr << "--export-sounds: " << problem << '\n';
            ++failures;
            continue;
        }
        const auto written = eng::WavFile::Read(file, problem);
        if (!written) {
            std::cerr << "--export-sounds: " << problem << '\n';
            ++failures;
            continue;
        }
        // Measuring what was read back, not the clip in memory, lets the figures include whatever
        // storing it as WAV changed.
        const eng::ClipMeasure m = eng::ClipMeasure::Of(*written);
        std::printf("%-24s %9.3f %9.1f %9.1f %8.0f Hz\n", clip->Name().c_str(), m.length, m.peakDb, m.rmsDb,
                    m.centroid);
    }
    std::fflush(stdout);
    return failures == 0 ? 0 : 1;
}

}  // namespace app
