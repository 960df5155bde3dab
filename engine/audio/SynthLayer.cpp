#include "engine/audio/SynthLayer.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/SvfFilter.h"

namespace eng {

namespace {

constexpr double kTwoPi = 6.283185307179586;
constexpr int kFilterBlock = 16;  // samples between cutoff updates of a sweeping filter

std::uint32_t XorShift(std::uint32_t& state) {
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    return state;
}

// The correction that turns a naive step at phase 0 into a band-limited one.
double PolyBlep(double t, double dt) {
    if (dt <= 0) return 0;
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1.0;
    }
    if (t > 1.0 - dt) {
        t = (t - 1.0) / dt;
        return t * t + t + t + 1.0;
    }
    return 0;
}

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

class SweptFilter {
public:
    SweptFilter(const SynthFilter& f, SvfFilter::Mode mode, int rate, int count)
        : _spec(f), _mode(mode), _rate(rate), _count(std::max(count, 1)) {
        _on = f.cutoff > 0;
        _sweeps = _on && f.cutoffEnd > 0 && f.cutoffEnd != f.cutoff;
        if (_on) _filter.Set(f.cutoff, f.resonance, rate);
    }
    float Process(float x, int i) {
        if (!_on) return x;
        if (_sweeps && i % kFilterBlock == 0) {
            const float u = static_cast<float>(i) / static_cast<float>(_count);
            _filter.Set(_spec.cutoff * std::pow(_spec.cutoffEnd / _spec.cutoff, u), _spec.resonance, _rate);
        }
        return _filter.Process(x, _mode);
    }

private:
    SynthFilter _spec;
    SvfFilter::Mode _mode;
    int _rate;
    int _count;
    bool _on = false;
    bool _sweeps = false;
    SvfFilter _filter;
};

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
    return SegmentLevel(ads(releaseStart), 0.0f, std::fmin(1.0f, (t - releaseStart) / release), curve);
}

void FilterBuffer(const SynthFilter& filter, bool highPass, int rate, std::vector<float>& samples) {
    if (filter.cutoff <= 0) return;
    SweptFilter f(filter, highPass ? SvfFilter::Mode::HighPass : SvfFilter::Mode::LowPass, rate,
                  static_cast<int>(samples.size()));
    for (std::size_t i = 0; i < samples.size(); ++i)
        samples[i] = f.Process(samples[i], static_cast<int>(i));
}

void RenderLayer(const SynthLayer& layer, int rate, std::vector<float>& out) {
    const auto first = static_cast<std::size_t>(std::lround(layer.start * rate));
    if (first >= out.size()) return;
    const auto count =
        std::min(static_cast<std::size_t>(std::lround(layer.duration * rate)), out.size() - first);
    const double nyquist = 0.5 * rate;
    const bool glide = layer.frequencyEnd != layer.frequency && layer.frequency > 0 && layer.frequencyEnd > 0;
    const bool modulated = glide || layer.slide != 0 || layer.slideChange != 0 || layer.vibratoDepth > 0 ||
                           !layer.arpeggio.empty();
    const double logRatio = glide ? std::log2(static_cast<double>(layer.frequencyEnd) / layer.frequency) : 0;
    const bool linearToZero = !glide && layer.frequencyEnd != layer.frequency;  // a glide from or to 0 Hz

    SweptFilter lowPass(layer.lowPass, SvfFilter::Mode::LowPass, rate, static_cast<int>(count));
    SweptFilter highPass(layer.highPass, SvfFilter::Mode::HighPass, rate, static_cast<int>(count));
    const float driveNorm = layer.drive > 0 ? 1.0f / std::tanh(1.0f + layer.drive) : 1.0f;

    std::uint32_t noiseState = layer.seed != 0 ? layer.seed : 1;
    float held = 0;
    double noisePhase = 1;  // forces a first noise value
    double phase = 0;
    std::size_t arpIndex = 0;
    double arpSemitones = 0;
    for (std::size_t i = 0; i < count; ++i) {
        const double t = static_cast<double>(i) / rate;
        double f = layer.frequency;
        if (linearToZero) {
            f = layer.frequency +
                (layer.frequencyEnd - layer.frequency) * (layer.duration > 0 ? t / layer.duration : 0);
        } else if (modulated) {
            while (arpIndex < layer.arpeggio.size() && t >= layer.arpeggio[arpIndex].at)
                arpSemitones = layer.arpeggio[arpIndex++].semitones;
            double octaves = layer.duration > 0 ? logRatio * t / layer.duration : 0;
            octaves += layer.slide * t + 0.5 * layer.slideChange * t * t + arpSemitones / 12.0;
            if (layer.vibratoDepth > 0)
                octaves += layer.vibratoDepth / 12.0 * std::sin(kTwoPi * layer.vibratoRate * t);
            f = layer.frequency * std::exp2(octaves);
        }
        f = std::clamp(f, 0.0, nyquist);
        const double dt = f / rate;
        const double frac = phase - std::floor(phase);
        float value = 0;
        switch (layer.wave) {
            case SynthWave::Sine:
                value = static_cast<float>(std::sin(kTwoPi * frac));
                break;
            case SynthWave::Square: {
                const double duty = std::clamp(layer.duty + layer.dutySweep * t, 0.02, 0.98);
                double v = frac < duty ? 1.0 : -1.0;
                v += PolyBlep(frac, dt);
                v -= PolyBlep(std::fmod(frac + 1.0 - duty, 1.0), dt);
                value = static_cast<float>(v);
                break;
            }
            case SynthWave::Saw:
                value = static_cast<float>(2.0 * frac - 1.0 - PolyBlep(frac, dt));
                break;
            case SynthWave::Triangle:
                value = static_cast<float>(1.0 - 4.0 * std::fabs(frac - 0.5));
                break;
            case SynthWave::Noise:
                noisePhase += f > 0 ? dt : 1.0;
                if (noisePhase >= 1.0) {
                    noisePhase -= std::floor(noisePhase);
                    held = static_cast<float>(XorShift(noiseState)) / 4294967295.0f * 2.0f - 1.0f;
                }
                value = held;
                break;
        }
        const int index = static_cast<int>(i);
        value = highPass.Process(lowPass.Process(value, index), index);
        if (layer.drive > 0) value = std::tanh(value * (1.0f + layer.drive)) * driveNorm;
        out[first + i] += value * layer.gain * layer.envelope.At(static_cast<float>(t), layer.duration);
        phase += dt;
        if (phase > 1e6) phase -= std::floor(phase);
    }
}

}  // namespace eng
