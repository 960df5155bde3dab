// Facts about the running application that the engine and game code ask for. The engine names no
// application of its own: the executable (or a test fixture) hands its name, data folder and
// environment prefix over once at start-up with SetIdentity, before it opens a window, resolves
// the data folder or reads deployment settings.
#pragma once

#include <string>

namespace eng {

/// Who the application is, as the engine needs to know it.
struct ApplicationIdentity {
    std::string name = "Application";        ///< Shown to people: the window title.
    std::string dataFolder = "application";  ///< Folder name under $XDG_DATA_HOME (or ~/.local/share).
    std::string environmentPrefix = "APP_";  ///< Of deployment variables: "APP_" reads APP_PUBLISHER_APP_KEY.
};

class Application {
public:
    /// The version of this build ("1.0.0"); tests may substitute another.
    static const std::string& Version();
    static void SetVersion(std::string version);

    /// What the application handed over; the defaults above until it does.
    static const ApplicationIdentity& Identity();
    static void SetIdentity(ApplicationIdentity identity);
};

}  // namespace eng
