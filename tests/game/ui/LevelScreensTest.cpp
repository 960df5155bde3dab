// The level screens of the game's assets: the result screen's outcome and its once-only
// buttons, the play time and progress labels.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "UiSceneFixture.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSystem.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "game/services/SoundConfig.h"
#include "game/services/SoundManager.h"
#include "game/ui/GameScreen.h"
#include "game/ui/LevelLabels.h"
#include "game/ui/LevelStartScreen.h"
#include "game/ui/ResultScreen.h"
#include "game/ui/StageStartScreen.h"

namespace game::testing {
namespace {

using R = LevelResultTypes;

// One row of the outcome table. An empty `result` stands for a screen that was given no level
// result at all, which is a case of its own and not the same as a loss.
struct OutcomeCase {
    std::optional<R> result;
    bool won;
};

class ResultOutcomeTest : public ::testing::TestWithParam<OutcomeCase> {};

// Calls the static check directly, so no session, scene or screen object is needed to cover the
// rule.
TEST_P(ResultOutcomeTest, OnlyNoResultOrWinCountsAsWon) {
    const OutcomeCase& c = GetParam();
    // The first branch is spelled out as an optional so that both branches of the conditional have
    // one type and `std::nullopt` can convert to it. The numbers 0, 3, 0 are the same for every
    // row, so the outcome type is the one thing that varies.
    const std::optional<LevelFinishResult> result =
        c.result ? std::optional<LevelFinishResult>(LevelFinishResult(*c.result, 0, 3, 0)) : std::nullopt;
    EXPECT_EQ(ResultScreen::CountsAsWin(result), c.won);
}

// Bonus and Restart are listed next to Lose because they are not wins either: a check written as
// "anything but Lose" would fail on those two rows.
INSTANTIATE_TEST_SUITE_P(Table, ResultOutcomeTest,
                         ::testing::Values(OutcomeCase{std::nullopt, true}, OutcomeCase{R::Win, true},
                                           OutcomeCase{R::Lose, false}, OutcomeCase{R::Bonus, false},
                                           OutcomeCase{R::Restart, false}));

struct TimeCase {
    int seconds;
    const char* text;
};

class PlayTimeFormatTest : public ::testing::TestWithParam<TimeCase> {};

TEST_P(PlayTimeFormatTest, MinutesAndTwoDigitSeconds) {
    EXPECT_EQ(FormatPlayTime(GetParam().seconds), GetParam().text);
}

// The rows sit on the edges of the format. 59 and 60 straddle the first full minute; 187 is 3 * 60
// + 7 and needs the padded zero, "3:07"; 3725 is 62 * 60 + 5 and shows that minutes run past 59
// with no hours part. A negative time is shown as zero, not with a minus sign.
INSTANTIATE_TEST_SUITE_P(Table, PlayTimeFormatTest,
                         ::testing::Values(TimeCase{0, "0:00"}, TimeCase{59, "0:59"}, TimeCase{60, "1:00"},
                                           TimeCase{187, "3:07"}, TimeCase{765, "12:45"},
                                           TimeCase{3725, "62:05"}, TimeCase{-4, "0:00"}));

class LevelScreensTest : public UiSceneTest {
protected:
    ResultScreen* Result() { return Ui<ResultScreen>("Canvas/ResultScreen"); }
    // The path is relative to the result screen's `Root`, so callers pass "Win/ContinueButton" or
    // "MenuButton".
    eng::Button* ResultButton(const std::string& path) {
        return Ui<eng::Button>("Canvas/ResultScreen/Root/" + path);
    }
    // Counts how often the session published `state`, starting at index `from` of the published
    // list. Tests take `Published().size()` before an action and pass it here, so entries from the
    // way to the result screen are left out. `from` must not be larger than the list.
    int Entered(GameStates state, size_t from = 0) const {
        return static_cast<int>(
            std::count(Published().begin() + static_cast<std::ptrdiff_t>(from), Published().end(), state));
    }
    // The lookup is dereferenced without a check, so the path has to name an existing object with
    // a Text on it. Hidden objects can be read too, which the label test relies on.
    std::string TextAt(const std::string& path) { return Ui<eng::Text>(path)->GetText(); }
};

// Follows a won level from the result screen to the start of the next one, with a single tap on
// Continue in between.
TEST_F(LevelScreensTest, WinShowsTheWinRootAndContinues) {
    BuildSessionWithUi();
    ASSERT_TRUE(PlayToResult(true));
    Step(20);  // past the backdrop fade
    ResultScreen* result = Result();
    ASSERT_TRUE(result->IsActive());
    EXPECT_TRUE(result->IsWin());
    EXPECT_TRUE(result->GameObject().Find("Root/Win")->ActiveSelf());
    EXPECT_FALSE(result->GameObject().Find("Root/Lose")->ActiveSelf());
    EXPECT_EQ(result->Backdrop()->Alpha(), 1.f);

    // Taken before the tap because the level just played has already published its own LevelStart;
    // without the offset the count below would include it.
    const size_t before = Published().size();
    Tap(*ResultButton("Win/ContinueButton"));
    // The lock is already on when the tap returns, before the session is run on to its next state.
    // That is what stops a second button from acting.
    EXPECT_TRUE(result->IsLocked());
    ASSERT_TRUE(RunUntil(GameStates::StageStart));
    EXPECT_EQ(Entered(GameStates::LevelStart, before), 1);
    EXPECT_FALSE(result->IsActive());
}

// The result screen plays the jingle of the outcome: with only one of the two jingles known to
// the sound manager, exactly the matching outcome is heard.
struct JingleCase {
    // Which outcome is played, which jingle the sound manager knows, and how many voices must then
    // be sounding: 1 if the two match, 0 if not.
    bool win;
    const char* knownClip;
    int voices;
};

class ResultJingleTest : public LevelScreensTest, public ::testing::WithParamInterface<JingleCase> {};

TEST_P(ResultJingleTest, TheOutcomesJinglePlays) {
    const JingleCase c = GetParam();
    // The losing rows need the session to stay at the result screen, so the automatic restart is
    // turned off. The setting is made before the session is built.
    config.AutoRestartOnFail = false;
    BuildSessionWithUi();
    SoundConfig sounds;
    // The clip is registered under the same full path it is loaded from, for example
    // "sounds/JingleWin", and it is the only entry this test adds to the list.
    sounds.AudioClips.emplace_back(std::string("sounds/") + c.knownClip,
                                   assets->Get<eng::AudioClip>(std::string("sounds/") + c.knownClip));
    // If the clip failed to load, the two rows that expect 0 voices would pass without proving
    // anything, so the test stops here instead.
    ASSERT_TRUE(sounds.AudioClips.back());
    auto* sound = eng::GameObject::Create("SoundManager")->AddComponent<SoundManager>();
    SetField(*sound, "Config", eng::AssetRef<SoundConfig>("test", &sounds));
    eng::AudioSystem& audio = Engine().GetSystem<eng::AudioSystem>();
    ASSERT_TRUE(RunUntil(GameStates::MainMenu));
    // Silences whatever was started on the way to the menu, so that the voice count at the end
    // reflects what is played from here on.
    audio.StopAll();
    ASSERT_TRUE(PlayToResult(c.win));
    Step(20);  // the screen shows once its backdrop has faded in
    ASSERT_TRUE(Result()->IsActive());
    EXPECT_EQ(audio.ActiveVoiceCount(), c.voices);
}

// Both outcomes are paired with both clips. The rows with 0 voices catch a screen that plays the
// wrong jingle, which the rows with 1 voice alone would report only as silence.
INSTANTIATE_TEST_SUITE_P(Outcomes, ResultJingleTest,
                         ::testing::Values(JingleCase{true, "JingleWin", 1},
                                           JingleCase{true, "JingleLose", 0},
                                           JingleCase{false, "JingleLose", 1},
                                           JingleCase{false, "JingleWin", 0}));

// The counterpart of the win test: the roots are swapped, and Restart leads back into play without
// moving the player's progress.
TEST_F(LevelScreensTest, LossShowsTheLoseRootAndRestarts) {
    config.AutoRestartOnFail = false;
    BuildSessionWithUi();
    ASSERT_TRUE(PlayToResult(false));
    Step(20);
    ResultScreen* result = Result();
    ASSERT_TRUE(result->IsActive());
    EXPECT_FALSE(result->IsWin());
    EXPECT_FALSE(result->GameObject().Find("Root/Win")->ActiveSelf());
    EXPECT_TRUE(result->GameObject().Find("Root/Lose")->ActiveSelf());
    // Read after the loss is shown and before the tap, so the comparison at the end covers what
    // the restart itself does to progress.
    const int progress = model->GetIntParam(GameParams::GameProgress).Value();
    Tap(*ResultButton("Lose/RestartButton"));
    ASSERT_TRUE(RunUntil(GameStates::StageStart));
    EXPECT_EQ(model->GetIntParam(GameParams::GameProgress).Value(), progress) << "the same level again";
}

struct TapCase {
    // Also becomes the last part of the generated test name, so it has to be unique in the table
    // and made of letters and digits.
    std::string name;
    std::vector<std::string> taps;  ///< Buttons under the result root, all in one frame.
    // The state the first tap asks for. The expected numbers of LevelStart and MainMenu entries
    // are derived from it.
    GameStates reached;
    // How many button clicks analytics must have recorded. Continue adds none, so it is 1 where
    // the menu button comes first and 0 where Continue does.
    int menuClicks;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// `TapCase`. It makes a failure show the row's name.
void PrintTo(const TapCase& c, std::ostream* os) {
    *os << c.name;
}

class ResultTapsTest : public LevelScreensTest, public ::testing::WithParamInterface<TapCase> {};

// Whatever is tapped after the first button, the session hears one request: the first.
TEST_P(ResultTapsTest, OnlyTheFirstTapActs) {
    const TapCase& c = GetParam();
    BuildSessionWithUi();
    ASSERT_TRUE(PlayToResult(true));
    Step(20);
    // Drops the events recorded on the way to the result screen, so that `Clicks()` holds what the
    // taps below cause.
    analytics->events.clear();
    const size_t before = Published().size();
    for (const std::string& button : c.taps)
        ResultButton(button)->Press();
    ASSERT_TRUE(RunUntil(c.reached));
    // Runs on after the target state is reached: a second request that had slipped through would
    // need some frames to show up as another published state.
    Step(60);
    // For "MenuThenContinue" this expects 0 level starts and 1 menu entry; for "ContinueThenMenu"
    // it is 1 and 0. The pair of checks fails both when the second button wins and when both act.
    EXPECT_EQ(Entered(GameStates::LevelStart, before), c.reached == GameStates::MainMenu ? 0 : 1);
    EXPECT_EQ(Entered(GameStates::MainMenu, before), c.reached == GameStates::MainMenu ? 1 : 0);
    EXPECT_EQ(static_cast<int>(Clicks().size()), c.menuClicks);
}

INSTANTIATE_TEST_SUITE_P(
    Table, ResultTapsTest,
    ::testing::Values(
        TapCase{"DoubleContinue", {"Win/ContinueButton", "Win/ContinueButton"}, GameStates::StageStart, 0},
        TapCase{"ContinueThenMenu", {"Win/ContinueButton", "MenuButton"}, GameStates::StageStart, 0},
        TapCase{"MenuThenContinue", {"MenuButton", "Win/ContinueButton"}, GameStates::MainMenu, 1},
        TapCase{"DoubleMenu", {"MenuButton", "MenuButton"}, GameStates::MainMenu, 1}),
    [](const auto& info) { return info.param.name; });

// Uses one session for two results in a row, because a lock left over from the first showing could
// not be seen with a single one.
TEST_F(LevelScreensTest, TheLockIsLiftedAtTheNextShowing) {
    BuildSessionWithUi();
    ASSERT_TRUE(PlayToResult(true));
    Step(20);
    ResultButton("Win/ContinueButton")->Press();
    // From the next level's Draw state the two calls below finish the drawing and win the stage
    // directly, which brings the same screen up a second time.
    ASSERT_TRUE(RunUntil(GameStates::Draw));
    manager->OnDrawComplete();
    manager->CompleteStage(true);
    ASSERT_TRUE(RunUntil(GameStates::LevelResult));
    Step(20);
    EXPECT_FALSE(Result()->IsLocked());
    ResultButton("MenuButton")->Press();
    EXPECT_TRUE(RunUntil(GameStates::MainMenu));
    // The events were not cleared, so this covers the whole session: Continue on the first showing
    // left no click, and the menu button on the second left exactly one.
    EXPECT_EQ(Clicks(), std::vector<std::string>{"ResultScreen/MenuButton"});
}

TEST_F(LevelScreensTest, LabelsFollowProgressAndPlayTime) {
    BuildSessionWithUi();
    Step();
    EXPECT_EQ(TextAt("Canvas/LevelStartScreen/Root/Progress/Label"), "1") << "a fresh install plays level 1";
    // These three are given values of their own first; the label is expected to come from
    // `GameProgress`, which counts from 0, so 4 is shown as "5".
    model->SetIntParam(GameParams::CurrentWorldNum, 2);
    model->SetIntParam(GameParams::CurrentLevelNum, 5);
    model->SetIntParam(GameParams::CurrentStageNum, 1);
    model->SetIntParam(GameParams::GameProgress, 4);
    // The labels show the level the player is on, 1-based, and hidden screens follow too; the
    // world, level and stage parameters never advance in play and do not change them.
    EXPECT_EQ(TextAt("Canvas/LevelStartScreen/Root/Progress/Label"), "5");
    EXPECT_EQ(TextAt("Canvas/LevelStartScreen/Root/Progress/Shadow"), "5");
    EXPECT_EQ(TextAt("Canvas/GameScreen/Root/ProgressPill/Value"), "5");

    ASSERT_TRUE(PlayToDraw());
    EXPECT_EQ(TextAt("Canvas/StageStartScreen/Root/Stage/Label"), "LEVEL 5");
    EXPECT_EQ(TextAt("Canvas/StageStartScreen/Root/Stage/Shadow"), "LEVEL 5");
    manager->OnDrawComplete();
    auto* game = Ui<GameScreen>("Canvas/GameScreen");
    ASSERT_TRUE(game->IsActive());
    EXPECT_EQ(TextAt("Canvas/GameScreen/Root/TimePill/Value"), "0:00");
    // Stops at the first frame on which two seconds of play are reached, so the label cannot have
    // moved on to "0:03". The limit of 2000 steps turns a play time that stands still into a
    // failed check instead of an endless loop.
    for (int i = 0; i < 2000 && manager->PlayTime().Value() < 2; ++i)
        Step();
    EXPECT_EQ(TextAt("Canvas/GameScreen/Root/TimePill/Value"), "0:02");
    EXPECT_FALSE(game->GameObject().Find("Root/SloMo")->ActiveSelf());
}

}  // namespace
}  // namespace game::testing
