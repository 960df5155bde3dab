// The real UI tree on a running session: it loads cleanly, the menu state follows the game
// state, the main screen's buttons, the guns switch and the way back to Main from a menu popup.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "UiSceneFixture.h"
#include "engine/assets/Instantiate.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"
#include "game/core/BeaconGameConfig.h"
#include "game/services/SoundConfig.h"
#include "game/services/SoundManager.h"
#include "game/shop/WeaponsShopPopup.h"
#include "game/ui/MainMenuManager.h"
#include "game/ui/MainMenuScreen.h"
#include "game/ui/PopupManager.h"
#include "game/ui/SettingsPopup.h"
#include "game/ui/UIManager.h"

namespace game::testing {
namespace {

class MainMenuTest : public UiSceneTest {
protected:
    // The current config is shared by the whole process, so a test that changes the shop switch
    // has to put the defaults back, or later tests would see its value. `GunsButtonTest` inherits
    // this.
    void TearDown() override {
        BeaconGameConfig::SetCurrent(BeaconGameConfig{});
        UiSceneTest::TearDown();
    }
    MainMenuManager* Menu() { return ui->GetComponent<MainMenuManager>(); }
    MainMenuScreen* Screen() { return Ui<MainMenuScreen>("Canvas/MainMenuScreen"); }
    eng::Button* MenuButton(const std::string& name) {
        return Ui<eng::Button>("Canvas/MainMenuScreen/Root/" + name);
    }
    // Asks for the state in the hierarchy and not just the root's own flag, so content under a
    // switched-off parent counts as hidden too.
    bool ContentShown() { return Screen()->Root()->ActiveInHierarchy(); }
};

// Builds the session without its UI and then creates the UI by hand, so that loading the template
// and instantiating it both happen while the log is being captured.
TEST_F(MainMenuTest, TheUiTreeLoadsWithoutErrors) {
    BuildSession();
    {
        eng::LogCapture log;  // the templates, the popup configuration and every creation hook
        eng::GameObject* prototype = assets->GetTemplate("templates/ui/UIRoot");
        ASSERT_NE(prototype, nullptr);
        ui = eng::Instantiate(*prototype);
        ASSERT_NE(ui, nullptr);
        // Warnings fail the test as well as errors, and the text of the entry is printed so the
        // cause can be read from the test output.
        for (const eng::LogEntry& entry : log.Entries()) {
            EXPECT_NE(entry.level, eng::LogLevel::Error) << entry.text;
            EXPECT_NE(entry.level, eng::LogLevel::Warning) << entry.text;
        }
    }
    // This local hides the fixture's `manager`, which is the game session in the other tests; here
    // the name means the UI manager.
    UIManager* manager = UIManager::Instance();
    ASSERT_NE(manager, nullptr);
    EXPECT_NE(manager->GetFadeScreen(), nullptr);
    EXPECT_NE(manager->GetPopupManager(), nullptr);
}

// The menu state is Main exactly while the session is in the main menu, and the main screen's
// content shows exactly then.
TEST_F(MainMenuTest, MenuStateFollowsTheGameState) {
    BuildSessionWithUi();
    // Declared before the subscription group so that it is destroyed after it: locals go in
    // reverse order, and the callback writes into this vector.
    std::vector<MainMenuStates> menuStates;
    eng::SubscriptionGroup subs;
    // Subscribed before the session is run to the main menu, so the first switch to Main is part
    // of the recorded list.
    Menu()->State().SubscribeChanges([&](const MainMenuStates& s) { menuStates.push_back(s); }).AddTo(subs);

    ASSERT_TRUE(RunUntil(GameStates::MainMenu));
    EXPECT_EQ(Menu()->State().Value(), MainMenuStates::Main);
    EXPECT_TRUE(ContentShown());
    manager->StartPlay();
    ASSERT_TRUE(RunUntil(GameStates::LevelStart));
    EXPECT_EQ(Menu()->State().Value(), MainMenuStates::None);
    EXPECT_FALSE(ContentShown());
    ASSERT_TRUE(RunUntil(GameStates::Draw));
    // Finishes the drawing and wins the stage at once, which takes the session to the result
    // without playing the level out.
    manager->OnDrawComplete();
    manager->CompleteStage(true);
    ASSERT_TRUE(RunUntil(GameStates::LevelResult));
    EXPECT_EQ(Menu()->State().Value(), MainMenuStates::None);
    manager->GoToMainMenu();
    ASSERT_TRUE(RunUntil(GameStates::MainMenu));
    EXPECT_EQ(Menu()->State().Value(), MainMenuStates::Main);
    EXPECT_TRUE(ContentShown());
    // Comparing the whole list catches what the single checks above would miss, such as a state
    // that flips and flips back between two of them. Five game states are waited for, but the menu
    // state changes three times.
    EXPECT_EQ(menuStates,
              (std::vector<MainMenuStates>{MainMenuStates::Main, MainMenuStates::None, MainMenuStates::Main}))
        << "states between LevelStart and LevelResult change nothing";
}

// Starting a level takes time because of the fade, and the menu button can still be tapped
// meanwhile; the second tap must not start another level.
TEST_F(MainMenuTest, PlayButtonStartsTheLevelOnce) {
    BuildSessionWithUi();
    ASSERT_TRUE(RunUntil(GameStates::MainMenu));
    eng::Button* play = MenuButton("PlayButton");
    ASSERT_NE(play, nullptr);
    Tap(*play);
    Tap(*play);  // a second tap while the fade runs
    ASSERT_TRUE(RunUntil(GameStates::StageStart));
    // Counts over everything published since the session began. The test goes through the menu
    // once, so no starting index is needed.
    int levelStarts = 0;
    for (GameStates s : Published())
        levelStarts += s == GameStates::LevelStart;
    EXPECT_EQ(levelStarts, 1);
}

class GunsButtonTest : public MainMenuTest, public ::testing::WithParamInterface<int> {};

// The config has to be in place before the UI is built, as the button is checked after a single
// step. The switch is a number and not a flag: 0 hides the button, while 1 and 2 both show it.
TEST_P(GunsButtonTest, FollowsTheRemoteShopSwitch) {
    BeaconGameConfig remote;
    remote.shop_enabled = GetParam();
    BeaconGameConfig::SetCurrent(remote);
    BuildSessionWithUi();
    Step();
    EXPECT_EQ(MenuButton("GunsButton")->GameObject().ActiveSelf(), GetParam() > 0);
}

INSTANTIATE_TEST_SUITE_P(ShopEnabled, GunsButtonTest, ::testing::Values(0, 1, 2));

// Guns opens its popup through the menu state and hides the main content; closing the popup
// runs its authored close action back to Main.
TEST_F(MainMenuTest, MenuPopupOpensByStateAndReturnsToMain) {
    BeaconGameConfig remote;
    // Without this the guns button would be switched off, and the tap below would have nothing to
    // open.
    remote.shop_enabled = 1;
    BeaconGameConfig::SetCurrent(remote);
    BuildSessionWithUi();
    ASSERT_TRUE(RunUntil(GameStates::MainMenu));
    Step();
    PopupManager* popups = UIManager::Instance()->GetPopupManager();

    Tap(*MenuButton("GunsButton"));
    EXPECT_EQ(Menu()->State().Value(), MainMenuStates::Guns);
    EXPECT_FALSE(ContentShown());
    // The cast gives null both when no popup is open and when the open one is of another type, so
    // the assertion below covers both cases.
    auto* guns = dynamic_cast<WeaponsShopPopup*>(popups->GetOpenedPopup());
    ASSERT_NE(guns, nullptr);

    // The popup is left through its own close button and not through the popup manager, because
    // the way back to Main hangs on the popup's close action. The checks follow without further
    // steps, so the popup must be gone when the tap is over.
    Tap(*guns->CloseButton());
    EXPECT_FALSE(popups->IsAnyPopupOpened());
    EXPECT_EQ(Menu()->State().Value(), MainMenuStates::Main);
    EXPECT_TRUE(ContentShown());
}

TEST_F(MainMenuTest, SettingsButtonOpensTheSettingsPopupAndReportsIt) {
    BuildSessionWithUi();
    ASSERT_TRUE(RunUntil(GameStates::MainMenu));
    Step();
    // Leaves out what the way to the menu reported, so the click and screen lists below belong to
    // this one tap.
    analytics->events.clear();
    Tap(*MenuButton("SettingsButton"));
    PopupManager* popups = UIManager::Instance()->GetPopupManager();
    ASSERT_NE(dynamic_cast<SettingsPopup*>(popups->GetOpenedPopup()), nullptr);
    EXPECT_EQ(Menu()->State().Value(), MainMenuStates::Main) << "settings open over the main screen";
    EXPECT_EQ(Clicks(), std::vector<std::string>{"MainMenuScreen/SettingsButton"});
    // Opening the settings reports two screen names, in this order. A change in either name or in
    // the order changes what analytics receives.
    EXPECT_EQ(Screens(), (std::vector<std::string>{"SettingsPopup", "Settings"}));

    Tap(*MenuButton("PlayButton"));  // under the popup's backdrop
    // Gives a tap that got through the backdrop time to start the level; checking at once could
    // pass while the fade was still running.
    Step(20);
    EXPECT_EQ(manager->GameState().Value(), GameStates::MainMenu);
}

TEST_F(MainMenuTest, SettingsButtonClicksThroughTheSoundManager) {
    BuildSessionWithUi();
    // This local hides the fixture's game `config` for the rest of the test.
    const SoundConfig* config = assets->Get<SoundConfig>("configs/SoundConfig");
    ASSERT_NE(config, nullptr);
    auto* sound = eng::GameObject::Create("SoundManager")->AddComponent<SoundManager>();
    // The asset store hands out a const pointer while the reference takes a mutable one, hence the
    // cast.
    SetField(*sound, "Config",
             eng::AssetRef<SoundConfig>("configs/SoundConfig", const_cast<SoundConfig*>(config)));
    // Makes sure the name set for the button click leads to a clip, so a missing sound fails here
    // and not as a puzzling voice count of 0.
    ASSERT_NE(sound->GetAudioClip(config->GameClipNames.ButtonClick), nullptr);
    ASSERT_TRUE(RunUntil(GameStates::MainMenu));
    Step();
    eng::AudioSystem& audio = Engine().GetSystem<eng::AudioSystem>();
    // Clears voices started earlier, so the single voice expected after the tap is the click.
    audio.StopAll();
    Tap(*MenuButton("SettingsButton"));
    EXPECT_EQ(audio.ActiveVoiceCount(), 1);
    // The buffer holds one value per channel for each of the 2048 frames, while `MixInto` is given
    // the number of frames. With two channels, for example, that would be 4096 values.
    std::vector<float> out(2048 * eng::AudioSystem::kChannels);
    audio.MixInto(out.data(), 2048);
    // An active voice could still be silent, so the mixed samples are measured as well. Absolute
    // values are compared because samples swing to both sides of zero.
    float peak = 0;
    for (const float s : out)
        peak = std::max(peak, std::fabs(s));
    EXPECT_GT(peak, 0.05f) << "the click is heard";
}

}  // namespace
}  // namespace game::testing
