// Which kind of actor a health bar belongs to, and how much of it is shown.
#pragma once

#include <cstdint>

namespace game {

enum class HealthBarTypes : int32_t { Player = 0, Enemy = 1, Boss = 2 };

enum class HealthBarDisplayTypes : int32_t {
    Hide = 0,               ///< No bar at all.
    OnlyBar = 1,            ///< The bar without a number.
    BarWithHealth = 2,      ///< The bar and the current health.
    BarWithFullHealth = 3,  ///< The bar and "current/maximum".
};

}  // namespace game
