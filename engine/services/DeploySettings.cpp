/*
 * Gathers the service keys from two sources, with one table, kKeys, driving the file reading, the
 * environment lookup and the log lines. Load reads the file first and the environment second, so
 * the environment wins.
 */
#include "engine/services/DeploySettings.h"

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <system_error>

#include <nlohmann/json.hpp>

#include "engine/core/Application.h"
#include "engine/core/Failure.h"
#include "engine/core/Log.h"

namespace eng {
namespace {

// Ties one key's names to the settings member that stores it, so a new key needs only a member and
// a table row.
struct KeyField {
    const char* field;        // in deploy.json
    const char* environment;  // variable overriding it, after the application's prefix
    const char* label;        // in log lines
    std::string DeploySettings::*member;
};

const KeyField kKeys[] = {
    {"publisher_app_key", "PUBLISHER_APP_KEY", "publisher app key", &DeploySettings::publisherAppKey},
    {"analytics_api_key", "ANALYTICS_API_KEY", "analytics api key", &DeploySettings::analyticsApiKey},
    {"attribution_key", "ATTRIBUTION_KEY", "attribution key", &DeploySettings::attributionKey},
};

void ReadFile(const std::filesystem::path& file, DeploySettings& settings) {
    std::error_code error;
    if (!std::filesystem::exists(file, error)) return;
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        Warn("deploy settings " + file.string(), "cannot be read", "keys come from the environment only");
        return;
    }
    std::stringstream text;
    text << in.rdbuf();
    // The last argument turns exceptions off: malformed text gives a discarded value, which the
    // next check catches together with valid JSON that is not an object.
    const nlohmann::json root = nlohmann::json::parse(text.str(), nullptr, false);
    if (root.is_discarded() || !root.is_object()) {
        Warn("deploy settings " + file.string(), "not a JSON object", "keys come from the environment only");
        return;
    }
    for (const KeyField& key : kKeys) {
        const auto it = root.find(key.field);
        if (it == root.end()) continue;
        if (!it->is_string()) {
            Warn("deploy settings " + file.string(),
                 std::string("field \"") + key.field + "\" is not a string", "ignored");
            // Only this field is skipped; the remaining keys are still read.
            continue;
        }
        settings.*key.member = it->get<std::string>();
    }
}

}  // namespace

DeploySettings DeploySettings::Load(const std::filesystem::path& dataDir) {
    DeploySettings settings;
    if (!dataDir.empty()) ReadFile(dataDir / kFileName, settings);
    const std::string& prefix = Application::Identity().environmentPrefix;
    for (const KeyField& key : kKeys) {
        // With a prefix of "GAME_", the second key is looked up as GAME_ANALYTICS_API_KEY.
        const char* value = std::getenv((prefix + key.environment).c_str());
        // A variable that is set but empty leaves the file's value in place.
        if (value && *value) settings.*key.member = value;
    }
    return settings;
}

void DeploySettings::LogPresence() const {
    for (const KeyField& key : kKeys) {
        // Only the label reaches the log, so keep the value out of these lines.
        if ((this->*key.member).empty()) {
            Log::Warning(std::string(key.label) + ": missing");
        } else {
            Log::Info(std::string(key.label) + ": set");
        }
    }
}

}  // namespace eng
