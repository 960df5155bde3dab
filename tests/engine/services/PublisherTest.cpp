// The local publisher: start-up delay, ads shown as overlays whose callbacks arrive once and in a
// later frame, tracking lines, the advertising id and the banner and rate-us overlays.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/services/LocalPublisher.h"
#include "engine/services/RateUsPopup.h"
#include "engine/storage/Prefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "tests/engine/services/JsonLinesFile.h"
#include "tests/engine/storage/ScratchDir.h"

namespace eng {
namespace {

// Records every answer a close callback gives.
struct Answers {
    std::vector<bool> results;
    // The callback captures this, so the Answers object must stay where it is and outlive any
    // answer still to come. Keeping every result, not just the last, is what exposes a second
    // call.
    PublisherSdk::CloseCallback Callback() {
        return [this](bool result) { results.push_back(result); };
    }
};

class PublisherTest : public ::testing::Test {
protected:
    PublisherTest() {
        // Tests tap at positions taken from button rectangles, so the screen size is fixed before
        // any overlay is made.
        Input::System()->SetVirtualScreen({540, 960});
        LocalPublisher::Settings settings;
        settings.dataDir = dir.Path();
        settings.initializeDelay = 0.5;
        settings.adLoadDelay = 1.0;
        settings.interstitialSeconds = 3.0;
        settings.rewardedSeconds = 5.0;
        publisher = std::make_unique<LocalPublisher>(settings, prefs);
    }

    // Each frame is 0.1 s, so frame counts here read as tenths of a second.
    void Step(int frames) {
        for (int i = 0; i < frames; ++i)
            engine.StepFrame(0.1f);
    }
    void StartAndLoad() {
        publisher->Initialize("abcdefg");
        Step(16);  // 0.5 s to initialise, 1 s to load the first ads
        // An ASSERT leaves only this helper, not the test that called it; the test then goes on
        // with the failure recorded.
        ASSERT_TRUE(publisher->IsRewardedAvailable("ad_rewarded_shopsoft"));
    }
    Vector2 CentreOf(Button& button) { return RectTransform::Of(button.GameObject()).ScreenRect().Center(); }

    test::ScratchDir dir;
    Engine engine;
    Prefs prefs;
    // Declared last and so destroyed first, while the engine, the preferences and the scratch
    // directory still exist.
    std::unique_ptr<LocalPublisher> publisher;
};

TEST_F(PublisherTest, InitialisesAfterItsDelayAndLoadsAdsAfterTheirs) {
    EXPECT_FALSE(publisher->IsInitialized());
    publisher->Initialize("");
    EXPECT_FALSE(publisher->IsInitialized());
    // 0.4 s is short of the 0.5 s delay, and two more frames pass it at 0.6 s. The ads then need
    // their own 1 s, counted from initialisation, so they are ready by 1.6 s but not at 0.6 s.
    Step(4);
    EXPECT_FALSE(publisher->IsInitialized());
    Step(2);
    EXPECT_TRUE(publisher->IsInitialized());
    EXPECT_FALSE(publisher->IsInterstitialAvailable("ad_interstitial_result"));
    Step(10);
    EXPECT_TRUE(publisher->IsInterstitialAvailable("ad_interstitial_result"));
    EXPECT_TRUE(publisher->IsRewardedAvailable("ad_rewarded_skinoffer"));
}

TEST_F(PublisherTest, RewardedVideoWatchedToTheEndSucceedsOnce) {
    StartAndLoad();
    Answers answers;
    publisher->ShowRewarded("ad_rewarded_shopsoft", answers.Callback());
    EXPECT_TRUE(answers.results.empty()) << "never inside the Show call";
    AdOverlay* ad = publisher->CurrentAd();
    ASSERT_NE(ad, nullptr);
    EXPECT_EQ(ad->GetKind(), AdOverlay::Kind::Rewarded);
    EXPECT_EQ(ad->CountdownText()->GetText(), "Reward in 5 s");
    // Showing the video uses it up, so none is available until another has loaded.
    EXPECT_FALSE(publisher->IsRewardedAvailable("ad_rewarded_shopsoft"));

    // After 4.5 of 5 s, half a second is left and the text says 1 s, so the countdown rounds up.
    // Eight more frames reach 5.3 s and end the video.
    Step(45);
    EXPECT_TRUE(answers.results.empty());
    EXPECT_EQ(ad->CountdownText()->GetText(), "Reward in 1 s");
    Step(8);
    ASSERT_EQ(answers.results, std::vector<bool>{true});
    // The overlay is gone, so ad must not be used from here on.
    EXPECT_EQ(publisher->CurrentAd(), nullptr);
    // Three more seconds would show a repeated answer and also cover the 1 s that the next video
    // takes to load.
    Step(30);
    EXPECT_EQ(answers.results, std::vector<bool>{true});
    EXPECT_TRUE(publisher->IsRewardedAvailable("ad_rewarded_shopsoft"))
        << "a new video loads after each show";
}

TEST_F(PublisherTest, RewardedVideoClosedEarlyThroughItsButtonFails) {
    StartAndLoad();
    Answers answers;
    publisher->ShowRewarded("ad_rewarded_shopsoft", answers.Callback());
    // One second into a video of five, so the close button is pressed before the reward is earned.
    Step(10);
    Button* close = publisher->CurrentAd()->CloseButton();
    ASSERT_NE(close, nullptr);
    ScriptedInput& script = Input::System()->Scripted();
    script.Tap(0, CentreOf(*close));
    Step(3);
    EXPECT_EQ(publisher->CurrentAd(), nullptr);
    EXPECT_EQ(answers.results, std::vector<bool>{false});
    // Six more seconds go past the full length of the video, so a countdown that survived the
    // close would add a second answer.
    Step(60);
    EXPECT_EQ(answers.results, std::vector<bool>{false});
}

TEST_F(PublisherTest, InterstitialCallsBackOnceInALaterFrameHoweverItEnds) {
    struct Case {
        const char* name;
        bool load;
        // A plain function pointer is enough because the lambdas in the table capture nothing.
        void (*end)(LocalPublisher&);
        int frames;  // frames to step after Show
        bool expected;
    };
    // The first row waits 35 frames, or 3.5 s, for the ad to end by itself. The interstitial
    // length is left at its default here, so that default has to fit into this time. The other
    // rows end the ad at once, or never get one, and need just a few frames.
    const Case cases[] = {
        {"closes by itself", true, [](LocalPublisher&) {}, 35, true},
        {"closed early", true, [](LocalPublisher& p) { p.CurrentAd()->Close(); }, 3, true},
        {"its objects destroyed", true, [](LocalPublisher& p) { Destroy(&p.CurrentAd()->GameObject()); }, 3,
         true},
        {"not available", false, [](LocalPublisher&) {}, 3, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Engine local;
        Prefs localPrefs;
        LocalPublisher::Settings settings;
        settings.initializeDelay = 0.0;
        settings.adLoadDelay = 0.0;
        LocalPublisher sdk(settings, localPrefs);
        // Without Initialize no ad ever loads, which is how the "not available" row gets its false
        // answer.
        if (c.load) sdk.Initialize("");
        local.StepFrame(0.1f);
        Answers answers;
        sdk.ShowInterstitial("ad_interstitial_result", answers.Callback());
        EXPECT_TRUE(answers.results.empty()) << "never inside the Show call";
        if (c.load) {
            ASSERT_NE(sdk.CurrentAd(), nullptr);
            c.end(sdk);
            EXPECT_TRUE(answers.results.empty()) << "never inside the closing call";
        }
        for (int i = 0; i < c.frames; ++i)
            local.StepFrame(0.1f);
        EXPECT_EQ(answers.results, std::vector<bool>{c.expected});
        // Two more seconds to catch a second callback, for example from an ad that was closed or
        // destroyed early.
        for (int i = 0; i < 20; ++i)
            local.StepFrame(0.1f);
        EXPECT_EQ(answers.results.size(), 1u);
    }
}

TEST_F(PublisherTest, TrackingCallsAppendLinesWithParametersInOrder) {
    // The publisher has not been initialised, so tracking must work without it.
    publisher->TrackLevelCompleted(3, 0);
    publisher->TrackClick("SettingsPopup", "HapticButton");
    publisher->TrackSoftIncome(25, 1025, "PickUp");
    // The publisher is still alive, so each line has to be in the file as soon as its call
    // returns.
    const auto lines = test::ReadJsonLines(dir / LocalPublisher::kTrackingFileName);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0]["event"], "LevelCompleted");
    EXPECT_EQ(lines[0]["params"].dump(), R"({"level":3,"score":0})");
    EXPECT_EQ(lines[1]["params"].dump(), R"({"screenName":"SettingsPopup","elementName":"HapticButton"})");
    EXPECT_EQ(lines[2]["params"].dump(), R"({"amount":25,"total":1025,"place":"PickUp"})");
    EXPECT_TRUE(lines[2]["time"].is_number());
}

TEST(AdvertisingIdTest, StableAcrossInstancesOnTheSameSettings) {
    test::ScratchDir dir;
    std::string first;
    {
        Prefs prefs(dir / "prefs.db");
        LocalPublisher a({}, prefs);
        // Both instances share the same preferences, so the second must pick up the id that the
        // first one stored.
        LocalPublisher b({}, prefs);
        first = a.Runtime().advertisingId;
        EXPECT_EQ(first.size(), 36u);
        // A UUID has 32 hex digits and 4 hyphens, 36 characters in all. Index 14 follows 8 digits,
        // a hyphen, 4 digits and a hyphen, which is where the version digit stands.
        EXPECT_EQ(first[14], '4') << "a version-4 UUID";
        EXPECT_EQ(b.Runtime().advertisingId, first);
    }
    // The first Prefs was closed at the end of the block, so the same id can only come from the
    // file. Separate preferences give a different one.
    Prefs reopened(dir / "prefs.db");
    EXPECT_EQ(LocalPublisher({}, reopened).Runtime().advertisingId, first);
    Prefs other;
    EXPECT_NE(LocalPublisher({}, other).Runtime().advertisingId, first);

    // A stored value that is not a UUID is replaced: the log names the key, and the new id is
    // saved so that it stays stable from then on.
    reopened.SetString(LocalPublisher::kAdvertisingIdKey, "not-a-uuid");
    LogCapture log;
    const std::string replaced = LocalPublisher({}, reopened).Runtime().advertisingId;
    EXPECT_EQ(replaced.size(), 36u);
    EXPECT_TRUE(log.Contains(LocalPublisher::kAdvertisingIdKey));
    EXPECT_EQ(reopened.GetString(LocalPublisher::kAdvertisingIdKey), replaced);
}

TEST_F(PublisherTest, BannerAndRateUsOverlaysComeAndGo) {
    publisher->Initialize("");
    Step(6);
    publisher->ShowBanner();
    EXPECT_TRUE(publisher->IsBannerShown());
    EXPECT_NE(engine.ActiveScene().Find("BannerAd"), nullptr);
    publisher->HideBanner();
    // The banner's objects are looked up only after a frame has passed, not straight after
    // HideBanner.
    Step(1);
    EXPECT_FALSE(publisher->IsBannerShown());
    EXPECT_EQ(engine.ActiveScene().Find("BannerAd"), nullptr);

    publisher->ShowRateUs();
    RateUsPopup* popup = publisher->CurrentRateUs();
    ASSERT_NE(popup, nullptr);
    ASSERT_NE(popup->StarButton(5), nullptr);
    Step(1);
    // Tapping the fourth star is enough to close the popup; no other button is pressed.
    Input::System()->Scripted().Tap(0, CentreOf(*popup->StarButton(4)));
    Step(3);
    EXPECT_EQ(publisher->CurrentRateUs(), nullptr);
}

}  // namespace
}  // namespace eng
