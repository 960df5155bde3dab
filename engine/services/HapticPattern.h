// The haptic feedback kinds the game asks for, numbered as the game's settings and callers know
// them, and the rumble pulses each one is played as.
#pragma once

#include <span>
#include <string_view>

namespace eng {

enum class HapticPattern : int {
    Selection = 0,
    Success = 1,
    Warning = 2,
    Failure = 3,
    LightImpact = 4,
    MediumImpact = 5,
    HeavyImpact = 6,
};

/// One rumble of a pattern.
struct HapticPulse {
    int delayMs = 0;     ///< Milliseconds after the pattern starts.
    float low = 0.0f;    ///< Low-frequency motor strength, 0..1.
    float high = 0.0f;   ///< High-frequency motor strength, 0..1.
    int durationMs = 0;  ///< Milliseconds. [Limit: > 0]
};

/// "Selection", "Success", ...; "Unknown" for a value outside the enum.
std::string_view HapticPatternName(HapticPattern pattern);
/// The pulses of a pattern, first pulse at delay 0; an unknown value plays as Selection.
std::span<const HapticPulse> HapticPulses(HapticPattern pattern);
/// The pulse of a plain vibration.
const HapticPulse& PlainVibrationPulse();

}  // namespace eng
