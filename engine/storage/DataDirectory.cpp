/*
 * Works out the data folder from an explicit path or the environment and remembers one choice for
 * the process. Set records a folder and creates it on disk. Get hands back that folder or, without
 * one, the environment's answer, worked out afresh and not created.
 */
#include "engine/storage/DataDirectory.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <optional>
#include <system_error>

#include "engine/core/Application.h"
#include "engine/core/Log.h"

namespace eng {
namespace {

// Built on first use, so static initialisation order does not matter.
std::optional<std::filesystem::path>& Chosen() {
    static std::optional<std::filesystem::path> chosen;
    return chosen;
}

std::filesystem::path HomeDirectory() {
    if (const char* home = std::getenv("HOME"); home && *home) return home;
    // A service account may run without HOME; the password database still knows it.
    if (const passwd* entry = getpwuid(getuid()); entry && entry->pw_dir && *entry->pw_dir) {
        return entry->pw_dir;
    }
    return std::filesystem::current_path();
}

}  // namespace

std::filesystem::path DataDirectory::Resolve(std::string_view explicitDir) {
    if (!explicitDir.empty()) return std::filesystem::path(explicitDir);
    const std::string& folder = Application::Identity().dataFolder;
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) {
        const std::filesystem::path base(xdg);
        // With folder "game", "/data" gives /data/game; a relative "data" falls through to the
        // home folder.
        if (base.is_absolute()) return base / folder;
    }
    return HomeDirectory() / ".local" / "share" / folder;
}

bool DataDirectory::Set(const std::filesystem::path& dir) {
    Chosen() = dir;
    std::error_code error;
    std::filesystem::create_directories(dir, error);
    if (error || !std::filesystem::is_directory(dir)) {
        Log::Error("Cannot create the data folder " + dir.string() +
                   (error ? ": " + error.message() : ": a file of that name is in the way"));
        return false;
    }
    return true;
}

std::filesystem::path DataDirectory::Get() {
    // The argument is evaluated first, so Resolve runs even when a folder was chosen.
    return Chosen().value_or(Resolve(""));
}

}  // namespace eng
