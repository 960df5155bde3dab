// Where the application keeps what outlives a run: stored settings, the remote
// configuration override, tracking logs. Chosen once at start-up from an
// explicit folder (the app's --data-dir), else $XDG_DATA_HOME/<folder>, else
// ~/.local/share/<folder>, where <folder> is the data folder name the
// application handed over (Application::SetIdentity).
#pragma once

#include <filesystem>
#include <string_view>

namespace eng {

class DataDirectory {
public:
    /// The folder for an explicit choice (empty: none) and the current environment.
    /// A relative $XDG_DATA_HOME is ignored, as the XDG base-directory rules ask.
    static std::filesystem::path Resolve(std::string_view explicitDir);

    /// Makes dir the process-wide data folder and creates it; false (logged) when it
    /// cannot be created — the folder is still remembered so later opens report it.
    static bool Set(const std::filesystem::path& dir);

    /// The process-wide data folder: what Set chose, else Resolve("").
    static std::filesystem::path Get();
};

}  // namespace eng
