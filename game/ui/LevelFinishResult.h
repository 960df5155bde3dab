// How a level ended, for the result screen.
#pragma once

#include <cstdint>

namespace game {

enum class LevelResultTypes : int32_t { Lose = 0, Win = 1, Bonus = 2, Restart = 3 };

struct LevelFinishResult {
    LevelResultTypes ResultType = LevelResultTypes::Lose;
    int LevelNum = 0;
    int Soft = 0;

    LevelFinishResult() = default;
    /// The world number is accepted and not kept.
    LevelFinishResult(LevelResultTypes type, int /*worldNum*/, int levelNum, int soft)
        : ResultType(type), LevelNum(levelNum), Soft(soft) {}
    bool operator==(const LevelFinishResult&) const = default;
};

}  // namespace game
