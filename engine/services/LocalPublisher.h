// The publisher service kept on this machine. Initialisation completes after a short delay on the
// real clock; the remote configuration takes the values the game ships with (a file in its
// assets), then overrides from --remote-config FILE or remote_config.json in the data folder; the advertising
// id is a random UUID made once and kept in stored settings. Ads become available a load delay after
// initialisation and again after each show (rewarded videos per placement: showing one leaves the other
// placements ready), and are shown as in-game overlays (AdOverlay, BannerAd, RateUsPopup) in the active
// scene. Tracking calls go to publisher.jsonl in the data folder, one JSON line each.
//
// Close callbacks run in the update phase of the frame after the ad closed (or, when nothing could
// be shown, of the next frame), never inside a Show call, and exactly once. A scene load removes
// the overlays: an ad showing then ends unwatched.
#pragma once

#include <filesystem>
#include <map>
#include <string>

#include "engine/core/Ref.h"
#include "engine/rx/SubscriptionGroup.h"
#include "engine/services/AdOverlay.h"
#include "engine/services/JsonLinesWriter.h"
#include "engine/services/PublisherSdk.h"

namespace eng {

class BannerAd;
class Prefs;
class RateUsPopup;

class LocalPublisher final : public PublisherSdk {
public:
    static constexpr const char* kTrackingFileName = "publisher.jsonl";
    static constexpr const char* kRemoteConfigFileName = "remote_config.json";
    /// Stored-settings key of the advertising id.
    static constexpr const char* kAdvertisingIdKey = "publisher.advertising_id";

    struct Settings {
        std::filesystem::path dataDir;            ///< Tracking file and default overrides; empty: no files.
        std::filesystem::path remoteConfigPath;   ///< Explicit overrides file; empty: the data folder's.
        std::filesystem::path shippedConfigPath;  ///< The game's own values, read first; empty: none.
        std::string appVersion;                   ///< Empty: the version this build was made as.
        int segment = 0;                          ///< Analytics segment reported in RuntimeInfo.
        double initializeDelay = 0.5;             ///< Real seconds from Initialize to initialised. [>= 0]
        double adLoadDelay = 1.0;                 ///< Real seconds until an ad is ready again. [>= 0]
        double interstitialSeconds = 3.0;         ///< Countdown of an interstitial. [>= 0]
        double rewardedSeconds = 5.0;             ///< Countdown a rewarded video must be watched. [>= 0]
    };

    /// Reads the overrides and the advertising id (made and stored when missing) at once.
    LocalPublisher(Settings settings, Prefs& prefs);
    ~LocalPublisher() override;
    LocalPublisher(const LocalPublisher&) = delete;
    LocalPublisher& operator=(const LocalPublisher&) = delete;

    /// The version this build was made as.
    static std::string BuildVersion();

    void Initialize(const std::string& appKey) override;
    bool IsInitialized() const override;
    eng::RemoteConfig& RemoteConfig() override { return _remoteConfig; }
    const RuntimeInfo& Runtime() const override { return _runtime; }

    bool IsInterstitialAvailable(const std::string& placement) const override;
    void ShowInterstitial(const std::string& placement, CloseCallback onClose) override;
    bool IsRewardedAvailable(const std::string& placement) const override;
    void ShowRewarded(const std::string& placement, CloseCallback onClose) override;
    void ShowBanner() override;
    void HideBanner() override;
    bool IsBannerShown() const override;
    void ShowRateUs() override;

    void TrackLevelStarted(int level) override;
    void TrackLevelCompleted(int level, int score) override;
    void TrackLevelFailed(int level, int score) override;
    void TrackItem(const std::string& item) override;
    void TrackScreen(const std::string& screenId) override;
    void TrackClick(const std::string& screenName, const std::string& elementName) override;
    void TrackSoftIncome(int amount, int total, const std::string& place) override;

    /// The ad on screen, or nullptr (tests and the bot press its buttons).
    AdOverlay* CurrentAd() const { return _ad.Get(); }
    RateUsPopup* CurrentRateUs() const { return _rateUs.Get(); }
    const std::filesystem::path& TrackingPath() const { return _tracking.Path(); }

private:
    void Show(AdOverlay::Kind kind, const std::string& placement, CloseCallback onClose);
    /// Runs onClose(result) in the next frame's update phase.
    void Deliver(CloseCallback onClose, bool result, const std::string& what);
    bool Ready(double readyAt) const;
    /// When placement's rewarded video is loaded (real clock).
    double RewardedReadyAt(const std::string& placement) const;
    void Track(const char* event, nlohmann::ordered_json params);

    Settings _settings;
    eng::RemoteConfig _remoteConfig;
    RuntimeInfo _runtime;
    JsonLinesWriter _tracking;
    bool _initializeCalled = false;
    double _initializedAt = 0;  ///< Real clock.
    double _interstitialReadyAt = 0;
    double _rewardedReadyAt = 0;  ///< Placements not shown yet.
    std::map<std::string, double, std::less<>> _rewardedReadyAtByPlacement;
    Ref<AdOverlay> _ad;
    Ref<BannerAd> _banner;
    Ref<RateUsPopup> _rateUs;
    SubscriptionGroup _deliveries;
};

}  // namespace eng
