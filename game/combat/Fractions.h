// The side a fighter belongs to and the fixed table of who treats whom as an
// enemy. The table is a rule of the game, not a setting: it is not authored.
#pragma once

#include <cstdint>

namespace game {

enum class Fractions : int32_t {
    Neutral = 0,  ///< Level objects; a neutral source is hostile to everybody.
    Light = 1,    ///< The player's side.
    Dark = 2,     ///< Every enemy.
};

/// Whether a source of fraction `source` treats a receiver of fraction `receiver` as an enemy
/// (row = source, column = receiver). A value outside the enumeration is hostile to nobody.
constexpr bool IsHostile(Fractions source, Fractions receiver) {
    constexpr bool kTable[3][3] = {
        // Neutral Light  Dark      <- receiver
        {true, true, true},    // Neutral source
        {true, false, true},   // Light source
        {false, true, false},  // Dark source
    };
    const auto s = static_cast<int32_t>(source);
    const auto r = static_cast<int32_t>(receiver);
    if (s < 0 || s > 2 || r < 0 || r > 2) return false;
    return kTable[s][r];
}

/// The side's name as logs and traces write it ("Unknown" outside the enumeration).
constexpr const char* FractionName(Fractions fraction) {
    switch (fraction) {
        case Fractions::Neutral:
            return "Neutral";
        case Fractions::Light:
            return "Light";
        case Fractions::Dark:
            return "Dark";
    }
    return "Unknown";
}

}  // namespace game
