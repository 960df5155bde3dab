/*
 * Holds the envelope curve and the whole-buffer helpers for layers. RenderLayer leaves the
 * synthesis to a SynthVoice, and FilterBuffer runs a SweptFilter across a finished mix.
 */
#include "engine/audio/SynthLayer.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/SweptFilter.h"
#include "engine/audio/SynthVoice.h"

namespace eng {

namespace {

// Halfway from 1 to 0, curve 1 gives 0.5, curve 2 gives 0.25 and curve 3 gives 0.125.
float SegmentLevel(float from, float to, float u, float curve) {
    // u runs 0..1 across the segment; a curve above 1 falls fast first, as struck things do.
    const float v = 1.0f - u;
    float shaped = u;
    if (curve == 2.0f)
        shaped = 1.0f - v * v;  // the common curves without a pow per sample
    else if (curve == 3.0f)
        shaped = 1.0f - v * v * v;
    else if (curve > 1.0f)
        shaped = 1.0f - std::pow(v, curve);
    return from + (to - from) * shaped;
}

}  // namespace

float SynthEnvelope::At(float t, float length) const {
    auto ads = [&](float x) {
        if (x < attack) return attack > 0 ? x / attack : 1.0f + punch;
        if (x < attack + decay) return SegmentLevel(1.0f + punch, sustain, (x - attack) / decay, curve);
        return sustain;
    };
    const float releaseStart = std::fmax(0.0f, length - release);
    if (t < releaseStart) return ads(t);
    if (release <= 0) return 0.0f;
    // The release falls from the level reached when it starts, so a short note does not jump:
    // attack 0.1, length 0.1 and release 0.05 begin the release at 0.5.
    return SegmentLevel(ads(releaseStart), 0.0f, std::fmin(1.0f, (t - releaseStart) / release), curve);
}

void FilterBuffer(const SynthFilter& filter, bool highPass, int rate, std::vector<float>& samples) {
    if (filter.cutoff <= 0) return;
    SweptFilter f(filter, highPass ? SvfFilter::Mode::HighPass : SvfFilter::Mode::LowPass, rate,
                  static_cast<int>(samples.size()));
    // Samples must go through in order, as the filter carries state between them.
    for (std::size_t i = 0; i < samples.size(); ++i)
        samples[i] = f.Process(samples[i], static_cast<int>(i));
}

void RenderLayer(const SynthLayer& layer, int rate, std::vector<float>& out) {
    const std::size_t first = SynthVoice::FirstSample(layer, rate);
    // Also keeps the unsigned subtraction below from wrapping round.
    if (first >= out.size()) return;
    SynthVoice voice(layer, rate, out.size() - first);
    voice.Render(out.data() + first, voice.Count());
}

}  // namespace eng
