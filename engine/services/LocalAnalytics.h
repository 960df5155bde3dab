// The analytics service kept on this machine: events go to analytics.jsonl in the data folder,
// one line each, {"time": <real seconds>, "event": <name>, "params": {...}} with the parameters
// in their given order. The user id is written as an event "SetUserId" {"userId": ...} when it
// changes. Crash reporting writes crash_report.txt in the same folder.
#pragma once

#include <filesystem>
#include <string>

#include "engine/services/AnalyticsSdk.h"
#include "engine/services/JsonLinesWriter.h"

namespace eng {

class LocalAnalytics final : public AnalyticsSdk {
public:
    static constexpr const char* kFileName = "analytics.jsonl";

    /// dataDir empty: nothing is written to disk (events are still counted and logged if verbose).
    explicit LocalAnalytics(const std::filesystem::path& dataDir);
    ~LocalAnalytics() override;
    LocalAnalytics(const LocalAnalytics&) = delete;
    LocalAnalytics& operator=(const LocalAnalytics&) = delete;

    /// A second Start is ignored with a warning. An empty key warns; events are still kept.
    void Start(const std::string& apiKey, bool crashReporting, bool verbose) override;
    bool IsStarted() const override { return _started; }
    void SetUserId(const std::string& userId) override;
    const std::string& UserId() const override { return _userId; }
    /// Events before Start are kept too (a warning says so once).
    void LogEvent(const std::string& name, const EventParams& params) override;

    const std::filesystem::path& FilePath() const { return _writer.Path(); }
    int EventCount() const { return _eventCount; }

private:
    std::filesystem::path _dataDir;
    JsonLinesWriter _writer;
    bool _started = false;
    bool _verbose = false;
    bool _crashReporting = false;
    bool _warnedBeforeStart = false;
    std::string _userId;
    int _eventCount = 0;
};

}  // namespace eng
