// Plays an authored haptic type unless the player switched vibration off.
// Authored types are the engine's HapticPattern numbers; kNone plays nothing.
#pragma once

namespace game {

class HapticFeedback {
public:
    static constexpr int kNone = -1;

    /// [Limit: kNone or a HapticPattern value; anything else is ignored with a warning]
    static void Trigger(int hapticType);
};

}  // namespace game
