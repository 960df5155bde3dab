// The developer panel of the game's assets: F1 opens and closes it, the labels show the
// current progress, and its entries act on the session and the model.
#include <gtest/gtest.h>

#include "UiSceneFixture.h"
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/Text.h"
#include "game/ui/DebugMenu.h"

namespace game::testing {
namespace {

// Opens the developer panel with a scripted F1 key and taps its entries. Menu and Label find their
// objects by path in the UI, so each test builds the session with UI first. The checks then read
// labels, the model and the session to see that the panel and the game agree.
class DebugMenuTest : public UiSceneTest {
protected:
    DebugMenu* Menu() { return Ui<DebugMenu>("DebugMenu"); }
    void PressF1() {
        eng::Input::System()->Scripted().KeyPress(eng::Key::F1);
        // The key takes effect in stepped frames, so two pass before the caller looks at the
        // panel. The same call opens and closes it.
        Step(2);
    }
    std::string Label(const char* name) {
        return Ui<eng::Text>(std::string("DebugMenu/View/Panel/Content/Info/") + name)->GetText();
    }
};

TEST_F(DebugMenuTest, F1OpensThePanelWithTheCurrentProgress) {
    BuildSessionWithUi();
    Step();
    DebugMenu* menu = Menu();
    ASSERT_NE(menu, nullptr);
    EXPECT_FALSE(menu->IsPanelShown()) << "hidden at start";
    EXPECT_FALSE(ui->Find("DebugMenu/View/Panel/Content/Entries/ButtonTemplate")->ActiveSelf());

    PressF1();
    ASSERT_TRUE(menu->IsPanelShown());
    EXPECT_TRUE(menu->ContentIsVisible());
    EXPECT_EQ(Label("Progress"), "1") << "a fresh install plays the first level";
    EXPECT_EQ(Label("Source"), "") << "no level document for this configuration";

    // The progress changes while the content is hidden, and ShowContent has to bring the labels up
    // to date. Progress is stored from 0 and shown from 1, so 4 reads as 5.
    menu->ToggleContentVisible();
    EXPECT_FALSE(ui->Find("DebugMenu/View/Panel/Content")->ActiveSelf());
    model->SetIntParam(GameParams::GameProgress, 4);
    menu->ShowContent();
    EXPECT_EQ(Label("Progress"), "5");

    PressF1();
    EXPECT_FALSE(menu->IsPanelShown());
}

TEST_F(DebugMenuTest, EntriesActOnTheGame) {
    BuildSessionWithUi();
    Step();
    PressF1();
    eng::GameObject* coins = ui->Find("DebugMenu/View/Panel/Content/Entries/+1000 coins");
    ASSERT_NE(coins, nullptr);
    Tap(*coins->GetComponent<eng::Button>());
    EXPECT_EQ(model->GetIntParam(GameParams::SoftCount).Value(), 1000);

    eng::GameObject* immortal = ui->Find("DebugMenu/View/Panel/Content/Entries/Immortal player");
    ASSERT_NE(immortal, nullptr);
    // Read first, so the check holds whichever way the setting starts.
    const bool before = model->GetBoolParam(GameParams::PlayerImmortalityEnabled).Value();
    Tap(*immortal->GetComponent<eng::Button>());
    EXPECT_EQ(model->GetBoolParam(GameParams::PlayerImmortalityEnabled).Value(), !before);
    EXPECT_EQ(immortal->Find("On")->ActiveSelf(), !before);

    // A stage is brought into play first, so that there is one to lose.
    ASSERT_TRUE(PlayToDraw());
    manager->OnDrawComplete();
    Tap(*ui->Find("DebugMenu/View/Panel/Content/Entries/Lose stage")->GetComponent<eng::Button>());
    EXPECT_EQ(manager->LevelFinishResultValue().Value()->ResultType, LevelResultTypes::Lose);
}

TEST_F(DebugMenuTest, ThePanelShowsTheGameTimeScaleWithOneDecimal) {
    BuildSessionWithUi();
    Step();
    PressF1();
    // Looked up once and read after each change: the label object stays and its text is rewritten.
    const eng::Text* value = ui->Find("DebugMenu/View/Panel/TimeScale/Value")->GetComponent<eng::Text>();
    EXPECT_EQ(value->GetText(), "1.0");
    ASSERT_TRUE(PlayToDraw());
    EXPECT_EQ(value->GetText(), "0.0") << "drawing freezes the game";
    manager->OnDrawComplete();
    // No frame is stepped after OnDrawComplete, so the label has to follow the time scale at once.
    EXPECT_EQ(value->GetText(), "0.3");
}

}  // namespace
}  // namespace game::testing
