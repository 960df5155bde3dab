// --export-sounds DIR: every sound and music piece of the assets as a WAV file, and a table of
// what each measures (length, peak, RMS, spectral centroid), read back from the written file.
#pragma once

#include <filesystem>

namespace eng {
class AssetDatabase;
}

namespace app {

/// 0 when every sound was built and written, 1 otherwise (each failure named on stderr).
int ExportSounds(eng::AssetDatabase& assets, const std::filesystem::path& directory);

}  // namespace app
