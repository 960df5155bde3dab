// Haptics on the first SDL game controller with rumble, else the first SDL haptic device with
// rumble. Multi-pulse patterns play their later pulses on the real clock. Without a device (and
// always when headless) every request is silently dropped.
#pragma once

#include <span>

#include "engine/rx/SubscriptionGroup.h"
#include "engine/services/Haptics.h"

struct _SDL_GameController;
struct _SDL_Haptic;

namespace eng {

class SdlHaptics final : public Haptics {
public:
    /// openDevices false (headless runs): SDL is not touched and nothing is felt.
    explicit SdlHaptics(bool openDevices);
    ~SdlHaptics() override;
    SdlHaptics(const SdlHaptics&) = delete;
    SdlHaptics& operator=(const SdlHaptics&) = delete;

    void Play(HapticPattern pattern) override;
    void Vibrate() override;
    bool HasDevice() const override { return _controller || _haptic; }

private:
    void PlayPulses(std::span<const HapticPulse> pulses);
    void Rumble(const HapticPulse& pulse);

    _SDL_GameController* _controller = nullptr;
    _SDL_Haptic* _haptic = nullptr;
    bool _subsystemsStarted = false;
    SubscriptionGroup _laterPulses;
};

}  // namespace eng
