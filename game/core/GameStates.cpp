/*
 * Turns a run state into its enumerator's name as text; the views point at string literals, so
 * they stay valid for the whole run.
 */
#include "game/core/GameStates.h"

namespace game {

std::string_view GameStateName(GameStates state) {
    switch (state) {
        case GameStates::None:
            return "None";
        case GameStates::Init:
            return "Init";
        case GameStates::MainMenu:
            return "MainMenu";
        case GameStates::LevelStart:
            return "LevelStart";
        case GameStates::Game:
            return "Game";
        case GameStates::LevelEnd:
            return "LevelEnd";
        case GameStates::StageComplete:
            return "StageComplete";
        case GameStates::LevelResult:
            return "LevelResult";
        case GameStates::StageStart:
            return "StageStart";
        case GameStates::StageEnd:
            return "StageEnd";
        case GameStates::Draw:
            return "Draw";
    }
    // Reached only by a number outside the enumeration, such as a cast integer. With no default
    // case above, compilers can warn when a new state lacks its name.
    return "Unknown";
}

}  // namespace game
