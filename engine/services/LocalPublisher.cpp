/*
 * Plays the part of an ad and tracking service with local means: times on the real clock decide
 * when ads count as loaded, overlays are shown as the ads, and tracking calls become JSON lines.
 * Initialize sets the ready times, the availability checks and Show compare them with the clock,
 * and closing an ad moves its ready time forward. Close callbacks go through Deliver, which defers
 * them to the scheduler's next frame.
 */
#include "engine/services/LocalPublisher.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <random>
#include <system_error>

#include "engine/core/Engine.h"
#include "engine/core/Failure.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/rx/Scheduler.h"
#include "engine/services/BannerAd.h"
#include "engine/services/RateUsPopup.h"
#include "engine/storage/Prefs.h"

#ifndef ENG_APP_VERSION
#define ENG_APP_VERSION "0.0.0"
#endif

namespace eng {
namespace {

// A version-4 UUID from the operating system's random source: an advertising id must not repeat
// across devices, so it does not come from the game's seeded stream.
std::string MakeUuid() {
    std::random_device device;
    unsigned char bytes[16];
    for (int i = 0; i < 16; i += 4) {
        const unsigned value = device();
        // Splits the value low byte first: 0x11223344 fills four bytes as 44, 33, 22, 11.
        for (int j = 0; j < 4; ++j)
            bytes[i + j] = static_cast<unsigned char>(value >> (8 * j));
    }
    // The high four bits of byte 6 carry the UUID version, 4; the low four stay random, so 0xAB
    // becomes 0x4B.
    bytes[6] = static_cast<unsigned char>((bytes[6] & 0x0F) | 0x40);
    // The top two bits of byte 8 must be 10, the standard variant: 0xFF becomes 0xBF.
    bytes[8] = static_cast<unsigned char>((bytes[8] & 0x3F) | 0x80);
    // Room for 32 hex digits, four dashes and the terminating null.
    char text[37];
    std::snprintf(text, sizeof(text), "%02x%02x%02x%02x-%02x%02x-%02x%02x-%02x%02x-%02x%02x%02x%02x%02x%02x",
                  bytes[0], bytes[1], bytes[2], bytes[3], bytes[4], bytes[5], bytes[6], bytes[7], bytes[8],
                  bytes[9], bytes[10], bytes[11], bytes[12], bytes[13], bytes[14], bytes[15]);
    return text;
}

// Checks only the shape: 36 characters, dashes at 8, 13, 18 and 23, hex digits elsewhere. Version
// and variant bits are not looked at, and upper-case digits pass.
bool IsUuid(const std::string& text) {
    if (text.size() != 36) return false;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        const bool dash = i == 8 || i == 13 || i == 18 || i == 23;
        if (dash ? c != '-' : !std::isxdigit(static_cast<unsigned char>(c))) return false;
    }
    return true;
}

}  // namespace

std::string LocalPublisher::BuildVersion() {
    return ENG_APP_VERSION;
}

// _settings is declared before _tracking, so it is already filled when the tracking path is built
// from it; the parameter has been moved from by then. Keep that order of the members.
LocalPublisher::LocalPublisher(Settings settings, Prefs& prefs)
    : _settings(std::move(settings)),
      _tracking(_settings.dataDir.empty() ? std::filesystem::path() : _settings.dataDir / kTrackingFileName) {
    _runtime.appVersion = _settings.appVersion.empty() ? BuildVersion() : _settings.appVersion;
    _runtime.segment = _settings.segment;

    std::string id = prefs.GetString(kAdvertisingIdKey);
    if (!IsUuid(id)) {
        if (!id.empty())
            Warn("publisher", std::string("stored setting ") + kAdvertisingIdKey + " is not a UUID",
                 "a new one is made");
        id = MakeUuid();
        prefs.SetString(kAdvertisingIdKey, id);
    }
    _runtime.advertisingId = id;

    // What the game ships with first; a test or player file goes on top, key by key.
    if (!_settings.shippedConfigPath.empty()) {
        std::error_code error;
        if (std::filesystem::exists(_settings.shippedConfigPath, error)) {
            _remoteConfig.LoadOverrides(_settings.shippedConfigPath);
        } else {
            Log::Warning("remote config " + _settings.shippedConfigPath.string() +
                         ": the game's own values are missing; every key keeps its built-in default");
        }
    }
    // An explicit file replaces the data folder's one rather than adding to it, and is loaded
    // without checking that it exists. The default file is optional, so its absence is silent.
    if (!_settings.remoteConfigPath.empty()) {
        _remoteConfig.LoadOverrides(_settings.remoteConfigPath);
    } else if (!_settings.dataDir.empty()) {
        const std::filesystem::path file = _settings.dataDir / kRemoteConfigFileName;
        std::error_code error;
        if (std::filesystem::exists(file, error)) _remoteConfig.LoadOverrides(file);
    }
}

LocalPublisher::~LocalPublisher() {
    // Nobody is left to hear from the overlays.
    _deliveries.Clear();
    // The ad's close callback captures this publisher, so the ad is abandoned before the
    // publisher's members go.
    if (AdOverlay* ad = _ad.Get()) ad->Abandon();
    if (BannerAd* banner = _banner.Get()) Destroy(&banner->GameObject());
    if (RateUsPopup* rateUs = _rateUs.Get()) Destroy(&rateUs->GameObject());
}

void LocalPublisher::Initialize(const std::string& appKey) {
    if (_initializeCalled) {
        Warn("publisher", "Initialize called again", "ignored");
        return;
    }
    _initializeCalled = true;
    // The key is a deployment secret: only whether it is there is ever logged.
    if (appKey.empty()) Warn("publisher", "initialising without an app key", "the local services still work");
    // Negative delays count as zero. With the default delays, Initialize at 10.0 s gives
    // initialised at 10.5 and both ad kinds ready at 11.5.
    _initializedAt = Time::RealTime() + std::max(_settings.initializeDelay, 0.0);
    _interstitialReadyAt = _rewardedReadyAt = _initializedAt + std::max(_settings.adLoadDelay, 0.0);
    _rewardedReadyAtByPlacement.clear();
}

bool LocalPublisher::IsInitialized() const {
    return _initializeCalled && Time::RealTime() >= _initializedAt;
}

// An ad on screen blocks both kinds, so there is at most one at a time. Closing does not reset _ad
// here; the check relies on the Ref reading empty once the overlay is gone.
bool LocalPublisher::Ready(double readyAt) const {
    return IsInitialized() && !_ad && Time::RealTime() >= readyAt;
}

bool LocalPublisher::IsInterstitialAvailable(const std::string&) const {
    return Ready(_interstitialReadyAt);
}

// A placement has its own entry only after one of its videos closed; until then the time set by
// Initialize holds.
double LocalPublisher::RewardedReadyAt(const std::string& placement) const {
    const auto it = _rewardedReadyAtByPlacement.find(placement);
    return it != _rewardedReadyAtByPlacement.end() ? it->second : _rewardedReadyAt;
}

bool LocalPublisher::IsRewardedAvailable(const std::string& placement) const {
    return Ready(RewardedReadyAt(placement));
}

void LocalPublisher::ShowInterstitial(const std::string& placement, CloseCallback onClose) {
    Show(AdOverlay::Kind::Interstitial, placement, std::move(onClose));
}

void LocalPublisher::ShowRewarded(const std::string& placement, CloseCallback onClose) {
    Show(AdOverlay::Kind::Rewarded, placement, std::move(onClose));
}

void LocalPublisher::Show(AdOverlay::Kind kind, const std::string& placement, CloseCallback onClose) {
    const bool rewarded = kind == AdOverlay::Kind::Rewarded;
    const std::string what =
        std::string(rewarded ? "rewarded video" : "interstitial") + " \"" + placement + "\"";
    // A Show while another ad is up also ends here, with false, and leaves that ad alone.
    if (!Ready(rewarded ? RewardedReadyAt(placement) : _interstitialReadyAt) || !Engine::Current()) {
        Log::Warning("publisher: " + what + " is not available");
        Deliver(std::move(onClose), false, what);
        return;
    }
    const double seconds = rewarded ? _settings.rewardedSeconds : _settings.interstitialSeconds;
    _ad.Reset(AdOverlay::Create(
        kind, placement, seconds,
        [this, rewarded, placement, what, onClose = std::move(onClose)](bool watched) mutable {
            // Loading starts when the ad closes, not when it opens: closed at 20.0 s with a 1 s
            // delay, the next is ready at 21.0.
            const double next = Time::RealTime() + std::max(_settings.adLoadDelay, 0.0);
            // Each rewarded placement loads its own video; the others stay ready.
            if (rewarded) {
                _rewardedReadyAtByPlacement[placement] = next;
            } else {
                _interstitialReadyAt = next;
            }
            // An interstitial counts as shown however it ended; a video
            // earns its reward only when watched to the end.
            Deliver(std::move(onClose), rewarded ? watched : true, what);
        }));
}

void LocalPublisher::Deliver(CloseCallback onClose, bool result, const std::string& what) {
    if (!onClose) return;
    Scheduler* scheduler = Scheduler::CurrentOrNull();
    if (!scheduler) {
        Fail("publisher", "no frame loop runs", "the close callback of " + what + " cannot be delivered");
        return;
    }
    // The subscription belongs to _deliveries, so clearing that group in the destructor cancels
    // callbacks still waiting.
    scheduler->NextFrame([onClose = std::move(onClose), result] { onClose(result); }).AddTo(_deliveries);
}

void LocalPublisher::ShowBanner() {
    if (_banner || !Engine::Current()) return;
    _banner.Reset(BannerAd::Create());
}

void LocalPublisher::HideBanner() {
    if (BannerAd* banner = _banner.Get()) Destroy(&banner->GameObject());
    // Clearing the Ref here makes IsBannerShown false at once and lets ShowBanner make a new one
    // right away.
    _banner.Reset();
}

bool LocalPublisher::IsBannerShown() const {
    return static_cast<bool>(_banner);
}

void LocalPublisher::ShowRateUs() {
    if (_rateUs || !Engine::Current()) return;
    _rateUs.Reset(RateUsPopup::Create([](int stars) {
        Log::Info(stars > 0 ? "publisher: rated " + std::to_string(stars) + " stars"
                            : "publisher: rate-us postponed");
    }));
}

void LocalPublisher::Track(const char* event, nlohmann::ordered_json params) {
    _tracking.Write(event, params);
}

void LocalPublisher::TrackLevelStarted(int level) {
    // The outer braces matter: a list of key-value pairs becomes an object, while {"level", level}
    // alone would become an array, which JsonLinesWriter writes as empty params.
    Track("LevelStarted", {{"level", level}});
}

void LocalPublisher::TrackLevelCompleted(int level, int score) {
    Track("LevelCompleted", {{"level", level}, {"score", score}});
}

void LocalPublisher::TrackLevelFailed(int level, int score) {
    Track("LevelFailed", {{"level", level}, {"score", score}});
}

void LocalPublisher::TrackItem(const std::string& item) {
    Track("Item", {{"item", item}});
}

void LocalPublisher::TrackScreen(const std::string& screenId) {
    Track("Screen", {{"screenId", screenId}});
}

void LocalPublisher::TrackClick(const std::string& screenName, const std::string& elementName) {
    Track("Click", {{"screenName", screenName}, {"elementName", elementName}});
}

void LocalPublisher::TrackSoftIncome(int amount, int total, const std::string& place) {
    Track("SoftIncome", {{"amount", amount}, {"total", total}, {"place", place}});
}

}  // namespace eng
