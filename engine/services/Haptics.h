// Haptic feedback as game code asks for it: one of the seven patterns or a plain vibration.
// Implementations: SdlHaptics (a rumble device when there is one) and RecordingHaptics (tests).
#pragma once

#include "engine/services/HapticPattern.h"

namespace eng {

class Haptics {
public:
    virtual ~Haptics() = default;

    virtual void Play(HapticPattern pattern) = 0;
    /// A plain vibration of about 0.4 s.
    virtual void Vibrate() = 0;
    /// True when something will actually be felt.
    virtual bool HasDevice() const = 0;
};

}  // namespace eng
