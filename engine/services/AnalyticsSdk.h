// The analytics service as game code sees it: started once with an API key, a user id, and named
// events with string parameters kept in the order given. LocalAnalytics is the implementation
// used until a real SDK is dropped in behind this interface.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace eng {

/// Event parameters, in the order they are reported.
using EventParams = std::vector<std::pair<std::string, std::string>>;

class AnalyticsSdk {
public:
    virtual ~AnalyticsSdk() = default;

    /// crashReporting: a crash writes a report; verbose: every event is also logged.
    virtual void Start(const std::string& apiKey, bool crashReporting, bool verbose) = 0;
    virtual bool IsStarted() const = 0;
    virtual void SetUserId(const std::string& userId) = 0;
    virtual const std::string& UserId() const = 0;
    virtual void LogEvent(const std::string& name, const EventParams& params) = 0;
};

}  // namespace eng
