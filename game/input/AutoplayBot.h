// A player that needs no hands: it plays through the scripted input source
// exactly as a finger would. On the main menu it taps the start button; in
// Draw it asks the navigation mesh for the path from the soldier to the finish
// and draws it as one stroke at a finger's pace (world points projected through
// the game camera; where the mesh stops short, the finger goes on straight at
// the finish, as a player's would); in a Tutorial level it first watches the
// gesture hint once. On the result screen it taps continue. With a level limit
// it quits the engine at the result screen after that many won levels.
// While the soldier walks it holds a finger on the field to speed the game up.
// Seated at a turret, it aims with the joystick at the nearest enemy in reach,
// and once none is left in reach it stands up with the leave button. A full
// power wave it lets go with a quick tap once two enemies are close.
// It gives up, as a player would, on a level it cannot win: after three losses
// of one level, or a minute of game time in Draw without a stroke that reaches
// the finish, it names the level and quits (the app then exits with status 2).
// It is an engine system, so it outlives the scene changes of start-up.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/EngineSystem.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/rx/Subscription.h"
#include "game/core/GameStates.h"

namespace eng {
class Button;
}

namespace game {

class GameManager;

class AutoplayBot final : public eng::EngineSystem {
public:
    struct Settings {
        int levels = 0;                   ///< Won levels before quitting; 0: play on.
        float fingerSpeed = 12.0f;        ///< Metres of ground the finger crosses per second. [Limit: > 0]
        float eventInterval = 1 / 60.0f;  ///< Seconds between two finger events (one per frame). [Limit: > 0]
        double settleDelay = 0.5;         ///< Unscaled seconds in a state before acting (screens fade in).
        double retryDelay = 1.5;          ///< Unscaled seconds before trying again when nothing happened.
        int fingerId = 0;
        std::string startButton = "PlayButton";
        std::vector<std::string> continueButtons = {"ContinueButton", "RestartButton"};
        int maxLosses = 3;        ///< Losses of one level before giving up. [Limit: >= 1]
        double drawTimeout = 60;  ///< Unscaled seconds in Draw without reaching the finish. [Limit: > 0]
        /// Unscaled seconds it watches the gesture hint of a Tutorial level before drawing. [Limit: >= 0]
        double tutorialWatchSeconds = 3.2;
        /// Hold a second finger on the playfield while the soldier walks, as an impatient player
        /// does, so the game runs at its fast pace.
        bool holdToSpeedUp = true;
        int holdFingerId = 1;
        std::string leaveSeatButton = "LeaveButton";
        double seatAimInterval = 0;   ///< Unscaled seconds between two joystick nudges. [Limit: >= 0]
        double seatClearDelay = 1.5;  ///< Unscaled seconds with no enemy in reach before leaving.
        double seatTimeout = 45;      ///< Unscaled seconds seated before leaving regardless.
    };

    void Configure(const Settings& settings);
    const Settings& GetSettings() const { return _settings; }
    int LevelsWon() const { return _levelsWon; }
    /// Strokes drawn so far (one per attempt at a level's path).
    int StrokesDrawn() const { return _strokes; }
    /// Why the bot gave up (naming the level), or nothing while it plays on.
    const std::optional<std::string>& GaveUp() const { return _gaveUp; }

    void AfterUpdate() override;
    void SceneUnloading() override;

private:
    GameManager* Manager();
    void OnStateEntered(GameStates state);
    /// Taps the button's middle with the scripted finger; false when it is hidden or not interactable.
    bool Tap(const eng::Button* button);
    /// Answers the rate-us prompt with "later" and closes an advertisement; false when none is up.
    bool DismissOverlays();
    /// Taps the first shown, interactable button of one of these names; false when none is.
    bool PressButton(const std::vector<std::string>& names);
    bool DrawPathToFinish();
    /// Puts the speed-up finger down in the middle of the playfield.
    void HoldFinger();
    /// Lifts the speed-up finger; false when none was down.
    bool ReleaseFinger();
    /// Aims the seat's gun or stands up; false while not seated.
    bool PlaySeat(double now);
    /// A quick tap over the field when the ability is full and enemies are near; false otherwise.
    bool ReleaseAbility();
    /// One short hold of the seat joystick, pushed sideways by push (-1 .. 1).
    void NudgeJoystick(float push);
    void OnLevelFailed(const LevelData& level);
    /// Logs the reason and quits the engine; the first reason is kept.
    void GiveUp(const std::string& reason);
    static std::string LevelLabel(const LevelData& level);

    Settings _settings;
    eng::Ref<GameManager> _manager;
    eng::Subscription _levelCompleted;
    eng::Subscription _levelFailed;
    eng::Subscription _levelStarted;
    LevelData _level;  ///< The level being played.
    GameStates _state = GameStates::None;
    double _nextActionAt = 0;
    int _levelsWon = 0;
    int _strokes = 0;
    std::map<std::string, int> _losses;  ///< By level number and chunk.
    bool _retrying = false;               ///< The level in play was lost before.
    bool _holding = false;               ///< The speed-up finger is down.
    eng::Vector2 _holdAt = eng::Vector2::Zero();
    double _drawSince = 0;        ///< Unscaled time the current Draw began.
    double _seatedSince = -1;     ///< Unscaled time the soldier sat down; -1 while standing.
    double _seatLastEnemyAt = 0;  ///< Unscaled time an enemy was last in the gun's reach.
    std::optional<std::string> _gaveUp;
};

}  // namespace game
