// The settings popup of the game's assets: each toggle inverts and stores its parameter, shows
// "on" while the feature is on, and reports its element name; opening reports two screens.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "UiSceneFixture.h"
#include "engine/storage/Prefs.h"
#include "game/ui/PopupManager.h"
#include "game/ui/SettingsPopup.h"
#include "game/ui/ToggleButton.h"
#include "game/ui/UIManager.h"

namespace game::testing {
namespace {

// The three parameters switch something off or down, while the toggle shows the feature being on,
// so IsOn() is expected to be the negation of the parameter in each case.
struct ToggleCase {
    const char* row;  ///< The toggle's object under the popup's panel.
    GameParams param;
    const char* element;
};

void PrintTo(const ToggleCase& c, std::ostream* os) {
    *os << c.element;
}

class SettingsToggleTest : public UiSceneTest, public ::testing::WithParamInterface<ToggleCase> {
protected:
    // Runs to the main menu and opens the popup there; nullptr can mean the menu was not reached,
    // so callers assert on it first. The events are cleared just before opening, so Screens() and
    // Clicks() leave out whatever was reported on the way.
    SettingsPopup* Open() {
        BuildSessionWithUi();
        if (!RunUntil(GameStates::MainMenu)) return nullptr;
        analytics->events.clear();
        return UIManager::Instance()->GetPopupManager()->ShowPopup<SettingsPopup>();
    }
};

TEST_P(SettingsToggleTest, InvertsStoresAndReports) {
    const ToggleCase& c = GetParam();
    SettingsPopup* popup = Open();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(Screens(), (std::vector<std::string>{"SettingsPopup", "Settings"}));
    eng::GameObject* row = popup->GameObject().Find(std::string("Visual/Panel/") + c.row);
    ASSERT_NE(row, nullptr);
    auto* toggle = row->GetComponent<ToggleButton>();
    ASSERT_NE(toggle, nullptr);
    const std::string key(GameParamName(c.param));
    // The expectations are relative to the first value. With initial false the toggle starts on;
    // the first tap makes the parameter true, stores 1 and leaves the Off object active, and the
    // second tap goes back.
    const bool initial = model->GetBoolParam(c.param).Value();
    EXPECT_EQ(toggle->IsOn(), !initial);

    Step();
    Tap(*toggle);
    EXPECT_EQ(model->GetBoolParam(c.param).Value(), !initial);
    // The fallback -1 matches neither 0 nor 1, so a key that was never written fails the check.
    EXPECT_EQ(eng::Prefs::Current().GetInt(key, -1), !initial ? 1 : 0) << "stored at once";
    EXPECT_EQ(toggle->IsOn(), initial);
    EXPECT_EQ(row->Find("On")->ActiveSelf(), initial);
    EXPECT_EQ(row->Find("Off")->ActiveSelf(), !initial);

    Tap(*toggle);
    EXPECT_EQ(model->GetBoolParam(c.param).Value(), initial) << "twice restores the first value";
    EXPECT_EQ(toggle->IsOn(), !initial);
    const std::string click = std::string("SettingsPopup/") + c.element;
    EXPECT_EQ(Clicks(), (std::vector<std::string>{click, click}));
}

INSTANTIATE_TEST_SUITE_P(Toggles, SettingsToggleTest,
                         ::testing::Values(ToggleCase{"VibrationRow", GameParams::VibrationDisabled,
                                                      "HapticButton"},
                                           ToggleCase{"SoundRow", GameParams::SoundDisabled, "SoundButton"},
                                           ToggleCase{"FpsRow", GameParams::LowFps, "FpsButton"}),
                         [](const auto& info) { return std::string(info.param.element); });

// A plain test on the parameterised fixture: it runs once and has no parameter, so it must not
// call GetParam().
TEST_F(SettingsToggleTest, ResetIsHiddenAndCloseDestroysThePopup) {
    SettingsPopup* popup = Open();
    ASSERT_NE(popup, nullptr);
    EXPECT_FALSE(popup->GameObject().Find("Visual/Panel/ResetButton")->ActiveSelf());
    // The raw popup pointer must not be used after the tap, which destroys the popup; the Ref can
    // still be asked and tests false once its object is gone.
    const eng::Ref<SettingsPopup> ref(popup);
    Step();
    Tap(*popup->CloseButton());
    EXPECT_FALSE(ref);
    EXPECT_FALSE(UIManager::Instance()->GetPopupManager()->IsAnyPopupOpened());
}

}  // namespace
}  // namespace game::testing
