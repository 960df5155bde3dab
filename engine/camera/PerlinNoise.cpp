#include "engine/camera/PerlinNoise.h"

#include <cmath>

namespace eng {
namespace {

// A full-avalanche integer mix, so neighbouring lattice points get unrelated gradients.
std::uint32_t Hash(std::uint32_t seed, std::uint32_t channel, std::int32_t lattice) {
    std::uint32_t h =
        seed * 0x9E3779B1u ^ channel * 0x85EBCA77u ^ static_cast<std::uint32_t>(lattice) * 0xC2B2AE3Du;
    h ^= h >> 16;
    h *= 0x7FEB352Du;
    h ^= h >> 15;
    h *= 0x846CA68Bu;
    h ^= h >> 16;
    return h;
}

// Gradient in [-1, 1] at a lattice point.
float LatticeGradient(std::uint32_t hash) {
    return static_cast<float>(hash & 0xFFFFu) / 32767.5f - 1.0f;
}

float Fade(float t) {
    return t * t * t * (t * (t * 6.0f - 15.0f) + 10.0f);
}

}  // namespace

float PerlinNoise::Sample(std::uint32_t seed, std::uint32_t channel, float x) {
    const float floor = std::floor(x);
    const auto lattice = static_cast<std::int32_t>(floor);
    const float f = x - floor;
    const float n0 = LatticeGradient(Hash(seed, channel, lattice)) * f;
    const float n1 = LatticeGradient(Hash(seed, channel, lattice + 1)) * (f - 1.0f);
    // Two gradients of at most 1 meet at most 0.5 apart; doubling spans [-1, 1].
    const float value = 2.0f * (n0 + Fade(f) * (n1 - n0));
    return value < -1.0f ? -1.0f : (value > 1.0f ? 1.0f : value);
}

}  // namespace eng
