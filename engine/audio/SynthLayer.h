#pragma once
// One voice of a synthesised sound: an oscillator with its pitch movement, its envelope, its
// filters and its drive, in the parameter set of classic game-effect generators. Sound effects
// stack a few layers; music plays one layer per note.

#include <cstdint>
#include <vector>

namespace eng {

enum class SynthWave { Sine, Square, Saw, Triangle, Noise };

/// Attack, decay to the sustain level, sustain, release that ends with the layer.
struct SynthEnvelope {
    float attack = 0.005f;   ///< [Units: s] [Limit: >= 0]
    float decay = 0.0f;      ///< [Units: s] [Limit: >= 0]
    float sustain = 1.0f;    ///< Level held after the decay. [Limit: 0..1]
    float release = 0.005f;  ///< [Units: s] [Limit: >= 0]
    float punch = 0.0f;      ///< Extra level at the end of the attack, decaying with the decay. [Limit: 0..4]
    float curve = 1.0f;  ///< 1 linear; higher bends decay and release toward an exponential. [Limit: 1..8]

    /// Level at time t of a span of the given length.
    float At(float t, float length) const;
};

/// A resonant filter whose cutoff glides (exponentially) from cutoff to cutoffEnd over the layer.
struct SynthFilter {
    float cutoff = 0;     ///< 0 is off. [Units: Hz] [Limit: 0..20000]
    float cutoffEnd = 0;  ///< [Units: Hz] [Limit: 0..20000]
    float resonance = 0;  ///< [Limit: 0..1]
};

struct SynthArpStep {
    float at = 0;         ///< From the layer's start. [Units: s]
    float semitones = 0;  ///< Offset from the layer's base pitch from then on.
};

struct SynthLayer {
    SynthWave wave = SynthWave::Sine;
    float frequency = 440;     ///< [Units: Hz] [Limit: 0..20000] (0 for noise: a new value every sample)
    float frequencyEnd = 440;  ///< Exponential glide target over the layer. [Units: Hz]
    float slide = 0;           ///< Continuous pitch slide. [Units: octaves/s]
    float slideChange = 0;     ///< Change of the slide. [Units: octaves/s^2]
    float vibratoDepth = 0;    ///< [Units: semitones] [Limit: 0..12]
    float vibratoRate = 0;     ///< [Units: Hz] [Limit: 0..50]
    std::vector<SynthArpStep> arpeggio;  ///< In time order.
    float duty = 0.5f;                   ///< Square wave high fraction. [Limit: 0.02..0.98]
    float dutySweep = 0;                 ///< Change of duty. [Units: 1/s]
    SynthFilter lowPass;
    SynthFilter highPass;
    float drive = 0;     ///< Soft-clipping distortion. [Limit: 0..50]
    float gain = 0.5f;   ///< [Limit: 0..4]
    float start = 0;     ///< [Units: s]
    float duration = 0;  ///< [Units: s]
    SynthEnvelope envelope;
    std::uint32_t seed = 1;  ///< Noise seed, so a sound is the same on every load.
};

/// Adds the layer into out, sample 0 being time 0; samples past out's end are dropped.
/// Square and saw are band-limited (polynomial step correction), so high notes do not alias.
void RenderLayer(const SynthLayer& layer, int sampleRate, std::vector<float>& out);

/// A tanh-shaped soft clip (a rational fit, exact at 0 and reaching +-1 at +-3), the drive of
/// layers and mixes.
inline float SoftClip(float x) {
    const float c = x < -3.0f ? -3.0f : (x > 3.0f ? 3.0f : x);
    return c * (27.0f + c * c) / (27.0f + 9.0f * c * c);
}

/// Runs a (possibly sweeping) filter over a whole buffer; an off filter leaves it as it is.
void FilterBuffer(const SynthFilter& filter, bool highPass, int sampleRate, std::vector<float>& samples);

}  // namespace eng
