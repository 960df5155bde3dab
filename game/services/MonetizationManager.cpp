/*
 * Decides when ads and the rating prompt may appear and leaves the showing to the publisher. The
 * prompt comes first: until the model records it as shown, interstitials report as unavailable and
 * a level start tries the prompt instead of going straight to a banner. Rewarded ads depend on the
 * publisher's availability alone. Each interstitial request is also published as an event for
 * listeners such as analytics.
 */
#include "game/services/MonetizationManager.h"

#include "engine/core/Log.h"
#include "engine/services/Services.h"
#include "game/core/BeaconGameConfig.h"
#include "game/core/GameModel.h"

namespace game {
namespace {

// Without a model, ads count as not disabled.
bool NoAds() {
    GameModel* model = GameModel::Instance();
    return model && model->GetBoolParam(GameParams::NoAdsEnabled).Value();
}
// Without a model, the prompt counts as not shown, which keeps interstitials unavailable.
bool RateUsShown() {
    GameModel* model = GameModel::Instance();
    return model && model->IsRateUsShowed();
}

}  // namespace

void MonetizationManager::OnCreate() {
    if (eng::Services::Publisher().IsInitialized() && RateUsShown()) ShowBanner();
}

std::string MonetizationManager::AdsPlaceToName(AdsPlaces place) {
    switch (place) {
        case AdsPlaces::IntStageEnd:
            return "ad_interstitial_stwin";
        case AdsPlaces::IntLevelResult:
            return "ad_interstitial_result";
        case AdsPlaces::RewardedShopSoft:
            return "ad_rewarded_shopsoft";
        case AdsPlaces::RewardedSkinOffer:
            return "ad_rewarded_skinoffer";
    }
    // A value without a case becomes its number as text, which IsInterstitialEnabledInConfig then
    // rejects as an unknown place.
    return std::to_string(static_cast<int32_t>(place));
}

bool MonetizationManager::IsInterstitialIsAvailable(const std::string& interstitialPlace) const {
    // The local conditions come first, so the publisher is asked only when they all hold.
    return !NoAds() && RateUsShown() && IsInterstitialEnabledInConfig(interstitialPlace) &&
           eng::Services::Publisher().IsInterstitialAvailable(interstitialPlace);
}

bool MonetizationManager::IsInterstitialEnabledInConfig(const std::string& adPlace) const {
    const BeaconGameConfig& remote = BeaconGameConfig::Current();
    GameModel* model = GameModel::Instance();
    const int stage = model ? model->GetIntParam(GameParams::CurrentStageNum).Value() : 0;
    // Stage-end places need both their own switch and a current stage that passes the shared stage
    // list.
    if (adPlace == "ad_interstitial_stwin") {
        return remote.ads_interstitial_stagewin_enabled >= 1 &&
               GameModel::IsStageEnabledInList(remote.ads_interstitials_stages_enable, stage);
    }
    // AdsPlaceToName never yields this name, so a caller has to pass the string itself.
    if (adPlace == "ad_interstitial_stfail") {
        return remote.ads_interstitial_stagefailed_enabled >= 1 &&
               GameModel::IsStageEnabledInList(remote.ads_interstitials_stages_enable, stage);
    }
    // The result place has a switch but ignores the stage list.
    if (adPlace == "ad_interstitial_result") return remote.ads_interstitial_result_enabled > 0;
    // Unknown places are off, so a new interstitial place needs a branch above before it can
    // become available.
    return false;
}

// Availability is not tested here; callers ask IsInterstitialIsAvailable first. The publisher's
// result is dropped, so the callback runs the same way for either value, and it may be empty.
void MonetizationManager::ShowInterstitial(const std::string& interstitialPlace,
                                           std::function<void()> onCloseCallback) {
    eng::Services::Publisher().ShowInterstitial(interstitialPlace,
                                                [callback = std::move(onCloseCallback)](bool) {
                                                    if (callback) callback();
                                                });
    // Published as soon as the request returns, without waiting for the close callback.
    _interstitialShown.Publish(interstitialPlace);
}

bool MonetizationManager::IsRewardedIsAvailable(const std::string& rewardedPlace) const {
    return eng::Services::Publisher().IsRewardedAvailable(rewardedPlace);
}

void MonetizationManager::ShowRewarded(const std::string& rewardedPlacement,
                                       std::function<void(bool)> onResultAction) {
    // When no ad is available the caller gets false at once, before this method returns, so its
    // handler must cope with running inside the call.
    if (!IsRewardedIsAvailable(rewardedPlacement)) {
        if (onResultAction) onResultAction(false);
        return;
    }
    eng::Services::Publisher().ShowRewarded(rewardedPlacement,
                                            [action = std::move(onResultAction)](bool watched) {
                                                if (action) action(watched);
                                            });
}

void MonetizationManager::OnGameLevelStarted(int /*level*/) {
    if (!eng::Services::Publisher().IsInitialized()) return;
    // While the prompt is still due this start goes to it alone; TryToShowRateUs brings up the
    // banner itself when it succeeds.
    if (!RateUsShown()) {
        TryToShowRateUs();
        return;
    }
    if (!NoAds()) ShowBanner();
}

bool MonetizationManager::CanShowRateUs() const {
    if (RateUsShown()) return false;
    GameModel* model = GameModel::Instance();
    const int completed = model ? model->GetIntParam(GameParams::LevelsCompletedAll).Value() : 0;
    // With a threshold of 3, two completed levels are too few and the third allows the prompt. A
    // missing model counts as zero levels.
    return completed >= BeaconGameConfig::Current().ads_rateus_on_level;
}

bool MonetizationManager::TryToShowRateUs() {
    eng::Log::Warning("Try to SHow RateUs!!!");
    if (!CanShowRateUs()) return false;
    eng::Services::Publisher().ShowRateUs();
    // Recorded as soon as the prompt is requested, whatever the player does with it, so
    // CanShowRateUs refuses from then on.
    if (GameModel* model = GameModel::Instance()) model->SetRateUsShowed(true);
    eng::Log::Warning("Showing rate us!!!");
    ShowBanner();
    return true;
}

void MonetizationManager::ShowBanner() {
    eng::Services::Publisher().ShowBanner();
}

}  // namespace game
