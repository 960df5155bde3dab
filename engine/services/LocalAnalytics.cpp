/*
 * Writes analytics events as JSON lines through a JsonLinesWriter and keeps a count, the current
 * user id and the start state in memory. Start only sets the flags and may install the crash
 * handler; events are counted and passed to the writer whether or not it ran.
 */
#include "engine/services/LocalAnalytics.h"

#include "engine/core/Failure.h"
#include "engine/core/Log.h"
#include "engine/services/CrashHandler.h"

namespace eng {

LocalAnalytics::LocalAnalytics(const std::filesystem::path& dataDir)
    : _dataDir(dataDir), _writer(dataDir.empty() ? std::filesystem::path() : dataDir / kFileName) {}

// _crashReporting holds what Install returned, so a handler this object did not install is left
// alone.
LocalAnalytics::~LocalAnalytics() {
    if (_crashReporting) CrashHandler::Uninstall();
}

void LocalAnalytics::Start(const std::string& apiKey, bool crashReporting, bool verbose) {
    if (_started) {
        Warn("analytics", "Start called again", "ignored");
        return;
    }
    _started = true;
    _verbose = verbose;
    // The key is a deployment secret: only whether it is there is ever logged.
    Log::Info(apiKey.empty() ? "analytics api key: missing" : "analytics api key: set");
    if (apiKey.empty()) Warn("analytics", "started without an API key", "events are kept locally");
    // Without a data folder the report has no place to go, so no handler is installed.
    if (crashReporting && !_dataDir.empty()) {
        _crashReporting = CrashHandler::Install(_dataDir / CrashHandler::kFileName);
    }
}

void LocalAnalytics::SetUserId(const std::string& userId) {
    // The id starts empty, so a first call with an empty id writes no event either.
    if (userId == _userId) return;
    _userId = userId;
    nlohmann::ordered_json params = nlohmann::ordered_json::object();
    params["userId"] = userId;
    _writer.Write("SetUserId", params);
}

void LocalAnalytics::LogEvent(const std::string& name, const EventParams& params) {
    if (!_started && !_warnedBeforeStart) {
        Log::Warning("analytics: event " + name + " logged before Start");
        _warnedBeforeStart = true;
    }
    nlohmann::ordered_json object = nlohmann::ordered_json::object();
    for (const auto& [key, value] : params)
        object[key] = value;
    // Counts the event even when the writer drops its line.
    ++_eventCount;
    _writer.Write(name, object);
    if (_verbose)
        Log::Info("analytics: " + name + " " +
                  object.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace));
}

}  // namespace eng
