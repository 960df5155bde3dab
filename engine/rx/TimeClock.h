#pragma once
// The clocks timers and routines can run on, and the values the engine hands the scheduler each frame.

#include <cstdint>

namespace eng {

enum class TimeClock {
    Scaled,    ///< Game time: advances by the scaled frame delta, stands still at time scale 0.
    Unscaled,  ///< Frame time ignoring the time scale (the delta is capped by the engine).
    Real,      ///< Monotonic wall clock since start, never the calendar clock.
};

/// The frame's clocks, recorded by Scheduler::BeginFrame.
struct FrameClocks {
    std::int64_t frame = 0;  ///< Frame count of the engine.
    double scaled = 0.0;     ///< Seconds of scaled game time since start. [Limit: never decreases]
    double unscaled = 0.0;   ///< Seconds of unscaled time since start. [Limit: never decreases]
    double real = 0.0;       ///< Seconds of real time since start. [Limit: never decreases]

    double Of(TimeClock clock) const {
        switch (clock) {
            case TimeClock::Unscaled:
                return unscaled;
            case TimeClock::Real:
                return real;
            case TimeClock::Scaled:
                break;
        }
        return scaled;
    }
};

}  // namespace eng
