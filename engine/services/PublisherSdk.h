// The publisher service as game code sees it: start-up, remote configuration, runtime information,
// advertisements (interstitials, rewarded videos, a banner), the rate-the-app prompt and tracking
// calls. LocalPublisher is the implementation used until a real SDK is dropped in behind it.
//
// Show calls answer through their callback exactly once, on the main thread, in a later frame —
// never inside the Show call itself, also when nothing could be shown.
#pragma once

#include <functional>
#include <string>

#include "engine/services/RemoteConfig.h"

namespace eng {

struct RuntimeInfo {
    std::string appVersion;     ///< The application's version string.
    std::string advertisingId;  ///< Stable per device (kept in stored settings).
    int segment = 0;            ///< Analytics segment of this player.
};

class PublisherSdk {
public:
    /// Gets a bool: for an interstitial whether it was shown, for a rewarded video whether it was
    /// watched to the end (the reward is earned).
    using CloseCallback = std::function<void(bool)>;

    virtual ~PublisherSdk() = default;

    // ---- Start-up -------------------------------------------------------------------------------
    virtual void Initialize(const std::string& appKey) = 0;
    /// Turns true some time after Initialize; callers poll it.
    virtual bool IsInitialized() const = 0;
    virtual eng::RemoteConfig& RemoteConfig() = 0;
    virtual const RuntimeInfo& Runtime() const = 0;

    // ---- Advertisements -------------------------------------------------------------------------
    virtual bool IsInterstitialAvailable(const std::string& placement) const = 0;
    /// onClose(shown). Not available: onClose(false).
    virtual void ShowInterstitial(const std::string& placement, CloseCallback onClose) = 0;
    virtual bool IsRewardedAvailable(const std::string& placement) const = 0;
    /// onClose(watched). Not available: onClose(false).
    virtual void ShowRewarded(const std::string& placement, CloseCallback onClose) = 0;
    virtual void ShowBanner() = 0;
    virtual void HideBanner() = 0;
    virtual bool IsBannerShown() const = 0;
    virtual void ShowRateUs() = 0;

    // ---- Tracking -------------------------------------------------------------------------------
    virtual void TrackLevelStarted(int level) = 0;
    virtual void TrackLevelCompleted(int level, int score) = 0;
    virtual void TrackLevelFailed(int level, int score) = 0;
    virtual void TrackItem(const std::string& item) = 0;
    virtual void TrackScreen(const std::string& screenId) = 0;
    virtual void TrackClick(const std::string& screenName, const std::string& elementName) = 0;
    virtual void TrackSoftIncome(int amount, int total, const std::string& place) = 0;
};

}  // namespace eng
