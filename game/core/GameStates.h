// The run states of a level cycle, compared by number throughout the game.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace game {

enum class GameStates : int32_t {
    None = 0,
    Init = 1,
    MainMenu = 2,
    LevelStart = 3,
    Game = 4,
    LevelEnd = 5,
    StageComplete = 6,
    LevelResult = 7,
    StageStart = 8,
    StageEnd = 9,
    Draw = 10,
};

std::string_view GameStateName(GameStates state);

/// The payload of the level events.
struct LevelData {
    int LevelNum = 0;       ///< The GameProgress value of the level.
    std::string LevelName;  ///< The chunk's object name.
    bool operator==(const LevelData&) const = default;
};

enum class CurrencyType : int32_t { Soft = 0, Key = 1 };

}  // namespace game
