// A camera-shake profile: for each position and rotation axis a few octaves of Perlin noise, each
// with its own frequency and amplitude. A virtual camera scales it by its amplitude and frequency
// gains; an empty profile shakes nothing.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/math/Vector3.h"

namespace eng {

class Fields;

struct NoiseOctave {
    float frequency = 1.0f;  ///< Cycles per second at frequency gain 1. [Limit: >= 0]
    float amplitude = 0.0f;  ///< World units (position) or degrees (rotation) at amplitude gain 1.

    void Reflect(Fields& f);
};

struct NoiseSettings {
    std::vector<NoiseOctave> positionX;  ///< Along the camera's own right axis.
    std::vector<NoiseOctave> positionY;  ///< Along its up axis.
    std::vector<NoiseOctave> positionZ;  ///< Along its forward axis.
    std::vector<NoiseOctave> rotationX;  ///< Pitch, degrees.
    std::vector<NoiseOctave> rotationY;  ///< Yaw, degrees.
    std::vector<NoiseOctave> rotationZ;  ///< Roll, degrees.

    /// True when no octave has an amplitude.
    bool Empty() const;
    /// Position offset in camera space at noise time t (seconds scaled by the frequency gain).
    Vector3 PositionAt(std::uint32_t seed, float t) const;
    /// Euler offset in degrees at noise time t.
    Vector3 RotationAt(std::uint32_t seed, float t) const;

    /// A gentle hand-held sway with a little position jitter: a starting point for shakes.
    static NoiseSettings Handheld();

    void Reflect(Fields& f);
};

}  // namespace eng
