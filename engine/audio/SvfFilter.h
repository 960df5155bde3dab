#pragma once
// A resonant state-variable filter (the trapezoidal, zero-delay-feedback form), stable under fast
// cutoff sweeps, giving low- and high-pass from one state.

#include <cmath>

namespace eng {

class SvfFilter {
public:
    enum class Mode { LowPass, HighPass };

    /// cutoff in Hz (clamped below Nyquist); resonance 0 (flat, Q 0.707) .. 1 (ringing, Q 50).
    void Set(float cutoff, float resonance, int sampleRate) {
        const double nyquist = 0.5 * sampleRate;
        const double fc = std::fmin(std::fmax(static_cast<double>(cutoff), 10.0), nyquist * 0.98);
        const double g = std::tan(3.141592653589793 * fc / sampleRate);
        _k = 1.41421356 * (1.0 - 0.986 * std::fmin(std::fmax(static_cast<double>(resonance), 0.0), 1.0));
        _a1 = 1.0 / (1.0 + g * (g + _k));
        _a2 = g * _a1;
        _a3 = g * _a2;
    }

    float Process(float input, Mode mode) {
        const double v0 = input;
        const double v3 = v0 - _ic2;
        const double v1 = _a1 * _ic1 + _a2 * v3;
        const double v2 = _ic2 + _a2 * _ic1 + _a3 * v3;
        _ic1 = 2 * v1 - _ic1;
        _ic2 = 2 * v2 - _ic2;
        return static_cast<float>(mode == Mode::LowPass ? v2 : v0 - _k * v1 - v2);
    }

private:
    double _k = 1.41421356, _a1 = 1, _a2 = 0, _a3 = 0;
    double _ic1 = 0, _ic2 = 0;
};

}  // namespace eng
