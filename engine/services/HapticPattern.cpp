/*
 * Maps each haptic pattern to its name and to the fixed rumble pulses that play it. The pulse
 * tables are compile-time constants held here, so a lookup only picks one by a switch and hands
 * out a view of it; nothing is allocated or changed. The switches have no default, which lets a
 * compiler warn when a new pattern has no case.
 */
#include "engine/services/HapticPattern.h"

#include <array>

namespace eng {
namespace {

// Short, crisp taps for selection and impacts; the notification kinds are two or three pulses so
// they read apart from the impacts even on a single rumble motor.
constexpr std::array<HapticPulse, 1> kSelection{{{0, 0.0f, 0.25f, 20}}};
// Delays count from the pattern's start, not from the previous pulse: the first pulse ends at 40
// ms and the second starts at 120, leaving 80 ms of silence.
constexpr std::array<HapticPulse, 2> kSuccess{{{0, 0.35f, 0.5f, 40}, {120, 0.6f, 0.8f, 60}}};
constexpr std::array<HapticPulse, 2> kWarning{{{0, 0.6f, 0.6f, 60}, {150, 0.4f, 0.4f, 60}}};
constexpr std::array<HapticPulse, 3> kFailure{
    {{0, 0.7f, 0.7f, 60}, {130, 0.7f, 0.7f, 60}, {260, 1.0f, 1.0f, 100}}};
constexpr std::array<HapticPulse, 1> kLight{{{0, 0.2f, 0.35f, 30}}};
constexpr std::array<HapticPulse, 1> kMedium{{{0, 0.45f, 0.6f, 40}}};
constexpr std::array<HapticPulse, 1> kHeavy{{{0, 0.9f, 1.0f, 60}}};
constexpr HapticPulse kPlain{0, 1.0f, 1.0f, 400};

}  // namespace

std::string_view HapticPatternName(HapticPattern pattern) {
    switch (pattern) {
        case HapticPattern::Selection:
            return "Selection";
        case HapticPattern::Success:
            return "Success";
        case HapticPattern::Warning:
            return "Warning";
        case HapticPattern::Failure:
            return "Failure";
        case HapticPattern::LightImpact:
            return "LightImpact";
        case HapticPattern::MediumImpact:
            return "MediumImpact";
        case HapticPattern::HeavyImpact:
            return "HeavyImpact";
    }
    return "Unknown";
}

// The span points into a constant with static lifetime, so callers may keep it.
std::span<const HapticPulse> HapticPulses(HapticPattern pattern) {
    switch (pattern) {
        case HapticPattern::Success:
            return kSuccess;
        case HapticPattern::Warning:
            return kWarning;
        case HapticPattern::Failure:
            return kFailure;
        case HapticPattern::LightImpact:
            return kLight;
        case HapticPattern::MediumImpact:
            return kMedium;
        case HapticPattern::HeavyImpact:
            return kHeavy;
        // Selection shares the final return with values outside the enum.
        case HapticPattern::Selection:
            break;
    }
    return kSelection;
}

const HapticPulse& PlainVibrationPulse() {
    return kPlain;
}

}  // namespace eng
