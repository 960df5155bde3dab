/*
 * Turns game happenings into calls on the publisher and named events for the analytics service.
 * The Track methods build their parameters and end up in LogEvent, which adds the common ones and
 * sends. Interstitials arrive by subscription to the monetization manager; the other reports are
 * made by calling the Track methods directly.
 */
#include "game/services/AnalyticsManager.h"

#include "engine/core/Log.h"
#include "engine/services/Services.h"
#include "game/services/MonetizationManager.h"

namespace game {

void AnalyticsManager::OnCreate() {
    // The subscription is made only here, so the monetization manager must already exist for its
    // interstitials to be reported.
    if (MonetizationManager* monetization = MonetizationManager::Instance()) {
        monetization->OnInterstitialShowAsObservable()
            .Subscribe([this](const std::string& place) { TrackInterstitialShow(place); })
            .AddTo(_subscriptions);
    }
}

void AnalyticsManager::OnDestroy() {
    // The handler captures this, so it is dropped before the base class tears down.
    _subscriptions.Clear();
    Singleton<AnalyticsManager>::OnDestroy();
}

// The switch is tested in here, so callers build their text even while logging is off.
void AnalyticsManager::Warn(const std::string& text) const {
    if (_logEnabled) eng::Log::Warning(text);
}

std::string AnalyticsManager::GetVersion() const {
    return eng::Services::Publisher().Runtime().appVersion;
}
int AnalyticsManager::GetSegment() const {
    return eng::Services::Publisher().Runtime().segment;
}

// The list is taken by value, so the additions never reach the caller's copy. A LevelStarted event
// goes out as level, chunkname, version, segment.
void AnalyticsManager::LogEvent(const std::string& eventName, Params parameters) {
    parameters.emplace_back("version", GetVersion());
    parameters.emplace_back("segment", std::to_string(GetSegment()));
    eng::Services::Analytics().LogEvent(eventName, parameters);
    // Logged after the additions, so the text shows the full list, each entry in the form [level:
    // 3].
    if (_logEnabled) {
        std::string text = "AnalyticsManager LogEvent(" + eventName + ", params: ";
        for (const auto& [key, value] : parameters)
            text += "[" + key + ": " + value + "]";
        eng::Log::Warning(text + ")");
    }
}

void AnalyticsManager::TrackLevelStarted(int level, const std::string& chunkName) {
    // The same converted number goes to the log, the publisher and the event. Level 0 is reported
    // as 1, or stays 0 with zero-based numeration on.
    const int l = ReportedLevel(level);
    Warn("AnalyticsManager TrackLevelStarted(" + std::to_string(l) + ", [" + chunkName + "])");
    eng::Services::Publisher().TrackLevelStarted(l);
    LogEvent("LevelStarted", {{"level", std::to_string(l)}, {"chunkname", chunkName}});
}

void AnalyticsManager::TrackLevelCompleted(int level, const std::string& chunkName) {
    const int l = ReportedLevel(level);
    Warn("AnalyticsManager TrackLevelCompleted(" + std::to_string(l) + ", [" + chunkName + "])");
    eng::Services::Publisher().TrackLevelCompleted(l, 0);
    // The score is a constant zero here and in TrackLevelFailed; no score is passed in.
    LogEvent("LevelCompleted", {{"level", std::to_string(l)}, {"score", "0"}, {"chunkname", chunkName}});
}

void AnalyticsManager::TrackLevelFailed(int level, const std::string& chunkName) {
    const int l = ReportedLevel(level);
    Warn("AnalyticsManager TrackLevelFailed(" + std::to_string(l) + ", [" + chunkName + "])");
    eng::Services::Publisher().TrackLevelFailed(l, 0);
    LogEvent("LevelFailed", {{"level", std::to_string(l)}, {"score", "0"}, {"chunkname", chunkName}});
}

// Reached through the subscription for each interstitial the monetization manager publishes.
// Calling it by hand for the same one would send a second event. It makes no publisher tracking
// call.
void AnalyticsManager::TrackInterstitialShow(const std::string& placeName) {
    LogEvent("ShowInterstitial", {{"place", placeName}});
    Warn("AnalyticsManager TrackInterstitialShow (" + placeName + ")");
}

void AnalyticsManager::TrackItem(const std::string& item) {
    Warn("AnalyticsManager Track Item " + item);
    eng::Services::Publisher().TrackItem(item);
    LogEvent("ItemUnlock", {{"name", item}});
}

void AnalyticsManager::TrackScreen(const std::string& screenId) {
    Warn("AnalyticsManager Track Screen " + screenId);
    eng::Services::Publisher().TrackScreen(screenId);
    LogEvent("Screen", {{"name", screenId}});
}

void AnalyticsManager::TrackClick(const std::string& screenName, const std::string& elementName) {
    Warn("AnalyticsManager Track Click " + elementName);
    eng::Services::Publisher().TrackClick(screenName, elementName);
    LogEvent("Click", {{"screenName", screenName}, {"elementName", elementName}});
}

void AnalyticsManager::TrackSoftIncome(int amount, int total, const std::string& place) {
    Warn("AnalyticsManager Track SoftIncome amount:" + std::to_string(amount) +
         ", total: " + std::to_string(total) + ", place: " + place);
    // The publisher gets the amounts as numbers, while event parameters are strings and need
    // converting.
    eng::Services::Publisher().TrackSoftIncome(amount, total, place);
    LogEvent("SoftIncome",
             {{"amount", std::to_string(amount)}, {"total", std::to_string(total)}, {"place", place}});
}

}  // namespace game
