// Decides whether an advertisement may be shown and asks the publisher to show
// it: interstitials between levels, rewarded videos, the banner and the
// one-time rate-the-app prompt.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "engine/rx/EventStream.h"
#include "game/core/Singleton.h"

namespace game {

// Gates and launches advertisements by placement name. The AdsPlaces overloads convert the value
// with AdsPlaceToName and forward to the string overloads, so both forms take the same path.
// Callers of the show methods hand over a callback, while other code can follow interstitials
// through a stream of strings.
class MonetizationManager : public Singleton<MonetizationManager> {
public:
    // The numbers are explicit and skip 1, so a new place needs an unused number of its own and
    // the existing ones must not shift.
    enum class AdsPlaces : int32_t {
        IntStageEnd = 0,
        IntLevelResult = 2,
        RewardedShopSoft = 3,
        RewardedSkinOffer = 4,
    };

    void OnCreate() override;

    static std::string AdsPlaceToName(AdsPlaces place);
    bool IsInterstitialIsAvailable(AdsPlaces place) const {
        return IsInterstitialIsAvailable(AdsPlaceToName(place));
    }
    bool IsInterstitialIsAvailable(const std::string& interstitialPlace) const;
    bool IsInterstitialEnabledInConfig(const std::string& adPlace) const;
    void ShowInterstitial(AdsPlaces place, std::function<void()> onCloseCallback) {
        ShowInterstitial(AdsPlaceToName(place), std::move(onCloseCallback));
    }
    void ShowInterstitial(const std::string& interstitialPlace, std::function<void()> onCloseCallback);
    bool IsRewardedIsAvailable(const std::string& rewardedPlace) const;
    void ShowRewarded(const std::string& rewardedPlacement, std::function<void(bool)> onResultAction);
    void OnGameLevelStarted(int level);
    bool CanShowRateUs() const;
    bool TryToShowRateUs();

    // Refers to the manager's own member, so the reference must not outlive the manager.
    const eng::EventStream<std::string>& OnInterstitialShowAsObservable() const { return _interstitialShown; }

private:
    void ShowBanner();

    eng::EventStream<std::string> _interstitialShown;
};

}  // namespace game
