// What completes a chunk: values of a chunk document's "GoalType".
#pragma once

#include <cstdint>
#include <string_view>

namespace game {

enum class GoalTypes : int32_t {
    Kill = 0,  ///< Completed through the spawners: every enemy spawned and none left alive.
    Boss = 1,
    Repair = 2,
    Rescue = 3,
    Destroy = 4,
    Defuse = 5,
    Bonus = 6,
    Reach = 7,  ///< Completed when the finish point is reached.
    Tutorial = 8,
};

/// The highest GoalTypes value; documents with a larger one are rejected by the level checker.
inline constexpr int32_t kLastGoalType = static_cast<int32_t>(GoalTypes::Tutorial);

/// "Kill", "Reach", ...; "?" for a value outside the enumeration.
std::string_view GoalTypeName(GoalTypes goalType);

}  // namespace game
