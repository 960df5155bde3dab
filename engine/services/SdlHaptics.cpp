/*
 * Turns haptic patterns into timed rumble calls on one SDL device, which the constructor picks and
 * holds until destruction. Play and Vibrate both go through PlayPulses, which runs immediate
 * pulses at once and hands delayed ones to the current Scheduler. Those waiting pulses are held in
 * _laterPulses, so a new request or the destructor can drop them.
 */
#include "engine/services/SdlHaptics.h"

#include <SDL.h>

#include <algorithm>
#include <string>

#include "engine/core/Failure.h"
#include "engine/core/Log.h"
#include "engine/rx/Scheduler.h"

namespace eng {
namespace {

// Maps 0..1 to SDL's 16-bit motor range, so 0.5 becomes 32767. The clamp comes first because
// converting an out-of-range float to Uint16 is undefined.
Uint16 Motor(float strength) {
    return static_cast<Uint16>(std::clamp(strength, 0.0f, 1.0f) * 65535.0f);
}

}  // namespace

SdlHaptics::SdlHaptics(bool openDevices) {
    if (!openDevices) return;
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER | SDL_INIT_HAPTIC) != 0) {
        Warn("haptics", std::string("SDL game controller/haptic subsystems unavailable: ") + SDL_GetError(),
             "no device rumbles");
        return;
    }
    // Set only after a successful start, so the destructor's quit call matches an init that took
    // place.
    _subsystemsStarted = true;
    for (int i = 0; i < SDL_NumJoysticks() && !_controller; ++i) {
        if (!SDL_IsGameController(i)) continue;
        SDL_GameController* controller = SDL_GameControllerOpen(i);
        // A controller that opens but cannot rumble is closed again and the search goes on.
        if (controller && SDL_GameControllerHasRumble(controller)) {
            _controller = controller;
        } else if (controller) {
            SDL_GameControllerClose(controller);
        }
    }
    // Runs only when no controller was kept, so at most one of the two pointers is set. SDL needs
    // SDL_HapticRumbleInit before SDL_HapticRumblePlay, so a device failing it is passed over.
    for (int i = 0; i < SDL_NumHaptics() && !_controller && !_haptic; ++i) {
        SDL_Haptic* haptic = SDL_HapticOpen(i);
        if (haptic && SDL_HapticRumbleSupported(haptic) == SDL_TRUE && SDL_HapticRumbleInit(haptic) == 0) {
            _haptic = haptic;
        } else if (haptic) {
            SDL_HapticClose(haptic);
        }
    }
    Log::Info(HasDevice() ? "haptics: rumble device found" : "haptics: no rumble device");
}

SdlHaptics::~SdlHaptics() {
    // Waiting pulses capture this, so they go first, then the devices, and last the subsystems the
    // devices depend on.
    _laterPulses.Clear();
    if (_controller) SDL_GameControllerClose(_controller);
    if (_haptic) SDL_HapticClose(_haptic);
    if (_subsystemsStarted) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER | SDL_INIT_HAPTIC);
}

void SdlHaptics::Play(HapticPattern pattern) {
    PlayPulses(HapticPulses(pattern));
}

void SdlHaptics::Vibrate() {
    PlayPulses(std::span<const HapticPulse>(&PlainVibrationPulse(), 1));
}

void SdlHaptics::PlayPulses(std::span<const HapticPulse> pulses) {
    // Returning before the Clear below means an empty pattern does not cut off one that is still
    // playing out.
    if (!HasDevice() || pulses.empty()) return;
    // A new pattern replaces the rest of the previous one.
    _laterPulses.Clear();
    Scheduler* scheduler = Scheduler::CurrentOrNull();
    for (const HapticPulse& pulse : pulses) {
        // Without a scheduler the delayed pulses are skipped and just the immediate ones are felt.
        if (pulse.delayMs <= 0 || !scheduler) {
            if (pulse.delayMs <= 0) Rumble(pulse);
            continue;
        }
        // Each delay counts from this call, not from the previous pulse: 250 ms is passed as 0.25
        // s. The pulse is captured by value because the span need not outlive the call.
        scheduler->After(pulse.delayMs / 1000.0, TimeClock::Real, [this, pulse] { Rumble(pulse); })
            .AddTo(_laterPulses);
    }
}

void SdlHaptics::Rumble(const HapticPulse& pulse) {
    // A duration of zero or less is raised to 1 ms, which also keeps a negative number from
    // wrapping to a huge unsigned one.
    const auto ms = static_cast<Uint32>(std::max(pulse.durationMs, 1));
    if (_controller) {
        SDL_GameControllerRumble(_controller, Motor(pulse.low), Motor(pulse.high), ms);
    } else if (_haptic) {
        // This SDL call takes a single strength, so the stronger of the two motors' values is
        // used.
        SDL_HapticRumblePlay(_haptic, std::clamp(std::max(pulse.low, pulse.high), 0.0f, 1.0f), ms);
    }
}

}  // namespace eng
