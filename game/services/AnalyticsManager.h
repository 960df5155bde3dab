// The one facade through which the game reports what the player does. Every
// report goes to the publisher's tracking call for its kind (where one exists)
// and to the analytics service as a named event with ordered parameters.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "engine/core/Fields.h"
#include "engine/rx/SubscriptionGroup.h"
#include "game/core/Singleton.h"

namespace game {

class AnalyticsManager : public Singleton<AnalyticsManager> {
public:
    using Params = std::vector<std::pair<std::string, std::string>>;

    void OnCreate() override;
    void OnDestroy() override;
    void Reflect(eng::Fields& f) override { f("_useZeroBasedNumeration", _useZeroBasedNumeration); }

    bool LogEnabled() const { return _logEnabled; }
    void SetLogEnabled(bool enabled) { _logEnabled = enabled; }

    void TrackLevelStarted(int level, const std::string& chunkName);
    void TrackLevelCompleted(int level, const std::string& chunkName);
    void TrackLevelFailed(int level, const std::string& chunkName);
    void TrackInterstitialShow(const std::string& placeName);
    void TrackItem(const std::string& item);
    void TrackScreen(const std::string& screenId);
    void TrackClick(const std::string& screenName, const std::string& elementName);
    void TrackSoftIncome(int amount, int total, const std::string& place);
    /// Adds "version" and "segment" after the caller's parameters and sends the event.
    void LogEvent(const std::string& eventName, Params parameters);
    std::string GetVersion() const;
    int GetSegment() const;

private:
    int ReportedLevel(int level) const { return _useZeroBasedNumeration ? level : level + 1; }
    void Warn(const std::string& text) const;

    bool _useZeroBasedNumeration = false;
    eng::SubscriptionGroup _subscriptions;
    bool _logEnabled = false;
};

}  // namespace game
