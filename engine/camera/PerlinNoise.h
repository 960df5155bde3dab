// One-dimensional gradient (Perlin) noise for camera shake: smooth, repeatable for a seed and
// channel, zero at every whole number of its input, and within [-1, 1].
#pragma once

#include <cstdint>

namespace eng {

class PerlinNoise {
public:
    /// Noise at x for one seed and channel (independent channels share a seed). [Result: -1..1]
    static float Sample(std::uint32_t seed, std::uint32_t channel, float x);
};

}  // namespace eng
