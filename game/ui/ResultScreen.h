// The level result: the win or the lose look, and the buttons that go on
// (continue after a win, restart after a loss) or back to the menu. Each
// button acts once per showing: the first tap locks the screen, so a second
// tap, or a tap on another button, starts no second transition.
#pragma once

#include <optional>
#include <string>

#include "engine/core/Ref.h"
#include "game/ui/LevelFinishResult.h"
#include "game/ui/ScreenBase.h"

namespace eng {
class Button;
}

namespace game {

class ResultScreen : public ScreenBase {
public:
    void OnCreate() override;
    void Reflect(eng::Fields& f) override;
    /// Picks the win or lose root from the session's result, then shows.
    void OnShow() override;

    /// Whether the last showing was a win.
    bool IsWin() const { return _isWin; }
    /// A level counts as won when there is no result or its type is Win (Lose, Bonus and
    /// Restart do not).
    static bool CountsAsWin(const std::optional<LevelFinishResult>& result) {
        return !result || result->ResultType == LevelResultTypes::Win;
    }

private:
    void OnContinuePressed();
    void OnMenuPressed();

    eng::Ref<eng::GameObject> _winRoot;
    eng::Ref<eng::GameObject> _loseRoot;
    eng::Ref<eng::Button> _menuButton;
    eng::Ref<eng::Button> _continueButton;
    eng::Ref<eng::Button> _restartButton;
    eng::Ref<eng::Button> _reviveButton;  ///< Authored for a later revive offer; not wired.
    std::string _winSound;                ///< Clip name of the jingle played as a won level's result shows.
    std::string _loseSound;               ///< Clip name of the jingle played as a lost level's result shows.
    bool _isWin = true;
};

}  // namespace game
