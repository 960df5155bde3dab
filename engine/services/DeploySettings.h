// The application keys of the outside services, which belong to a deployment and never to the
// code: read from deploy.json in the data folder ({"publisher_app_key": ..., "analytics_api_key":
// ..., "attribution_key": ...}) and overridden by the environment variables <prefix>PUBLISHER_APP_KEY,
// <prefix>ANALYTICS_API_KEY and <prefix>ATTRIBUTION_KEY when those are set and not empty, where
// <prefix> is the environment prefix the application handed over (Application::SetIdentity).
// Values are never logged; only whether each one is set.
#pragma once

#include <filesystem>
#include <string>

namespace eng {

struct DeploySettings {
    static constexpr const char* kFileName = "deploy.json";

    std::string publisherAppKey;
    std::string analyticsApiKey;
    std::string attributionKey;

    /// Reads the file (absent is fine; unreadable, not JSON or a field that is not a string is
    /// warned about, naming the file and the field) and then the environment.
    static DeploySettings Load(const std::filesystem::path& dataDir);
    /// "publisher app key: set" or "... missing" for each key; a missing one is a warning.
    void LogPresence() const;
};

}  // namespace eng
