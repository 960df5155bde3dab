/*
 * Turns lists of octaves into shake offsets by summing scaled Perlin samples per axis. The two
 * sampling methods share one helper and differ in the channel numbers they pass, so the result
 * depends on the profile, seed and time alone.
 */
#include "engine/camera/NoiseSettings.h"

#include "engine/camera/PerlinNoise.h"
#include "engine/core/Fields.h"

namespace eng {
namespace {

float SampleChannel(const std::vector<NoiseOctave>& octaves, std::uint32_t seed, std::uint32_t channel,
                    float t) {
    float sum = 0.0f;
    std::uint32_t octaveIndex = 0;
    for (const NoiseOctave& octave : octaves) {
        if (octave.amplitude != 0.0f) {
            // Gives each octave its own noise channel: axis 2, octave 1 samples channel 33.
            // Numbers stay distinct between axes for up to 16 octaves per axis.
            sum += octave.amplitude *
                   PerlinNoise::Sample(seed, channel * 16u + octaveIndex, t * octave.frequency);
        }
        // Silent octaves are counted too, so muting one leaves the pattern of those after it
        // unchanged.
        ++octaveIndex;
    }
    return sum;
}

bool Silent(const std::vector<NoiseOctave>& octaves) {
    for (const NoiseOctave& octave : octaves) {
        if (octave.amplitude != 0.0f) return false;
    }
    return true;
}

}  // namespace

void NoiseOctave::Reflect(Fields& f) {
    f("frequency", frequency);
    f("amplitude", amplitude);
}

bool NoiseSettings::Empty() const {
    return Silent(positionX) && Silent(positionY) && Silent(positionZ) && Silent(rotationX) &&
           Silent(rotationY) && Silent(rotationZ);
}

Vector3 NoiseSettings::PositionAt(std::uint32_t seed, float t) const {
    return {SampleChannel(positionX, seed, 0, t), SampleChannel(positionY, seed, 1, t),
            SampleChannel(positionZ, seed, 2, t)};
}

// Channels 3 to 5 follow the position's 0 to 2, so turning and moving don't share a pattern.
Vector3 NoiseSettings::RotationAt(std::uint32_t seed, float t) const {
    return {SampleChannel(rotationX, seed, 3, t), SampleChannel(rotationY, seed, 4, t),
            SampleChannel(rotationZ, seed, 5, t)};
}

NoiseSettings NoiseSettings::Handheld() {
    NoiseSettings s;
    // Pairs are {frequency, amplitude}. With noise within -1..1, this axis strays at most 0.03 +
    // 0.01 = 0.04 units at gain 1.
    s.positionX = {{0.6f, 0.03f}, {2.3f, 0.01f}};
    s.positionY = {{0.5f, 0.03f}, {2.1f, 0.01f}};
    s.positionZ = {{0.4f, 0.02f}};
    s.rotationX = {{0.5f, 0.6f}, {1.9f, 0.2f}, {5.3f, 0.05f}};
    s.rotationY = {{0.4f, 0.6f}, {1.7f, 0.2f}, {4.9f, 0.05f}};
    s.rotationZ = {{0.3f, 0.3f}, {1.3f, 0.1f}};
    return s;
}

void NoiseSettings::Reflect(Fields& f) {
    f("positionX", positionX);
    f("positionY", positionY);
    f("positionZ", positionZ);
    f("rotationX", rotationX);
    f("rotationY", rotationY);
    f("rotationZ", rotationZ);
}

}  // namespace eng
