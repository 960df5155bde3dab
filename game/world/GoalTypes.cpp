/*
 * Gives goal types the fixed names that the level checker puts in its messages.
 */
#include "game/world/GoalTypes.h"

namespace game {

std::string_view GoalTypeName(GoalTypes goalType) {
    switch (goalType) {
        case GoalTypes::Kill:
            return "Kill";
        case GoalTypes::Boss:
            return "Boss";
        case GoalTypes::Repair:
            return "Repair";
        case GoalTypes::Rescue:
            return "Rescue";
        case GoalTypes::Destroy:
            return "Destroy";
        case GoalTypes::Defuse:
            return "Defuse";
        case GoalTypes::Bonus:
            return "Bonus";
        case GoalTypes::Reach:
            return "Reach";
        case GoalTypes::Tutorial:
            return "Tutorial";
    }
    // Reached by values cast from unknown numbers; the switch has no default, so compilers can
    // warn when a new goal type lacks a name.
    return "?";
}

}  // namespace game
