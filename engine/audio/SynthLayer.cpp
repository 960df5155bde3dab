#include "engine/audio/SynthLayer.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/SvfFilter.h"

namespace eng {

namespace {

constexpr double kTwoPi = 6.283185307179586;
constexpr int kFilterBlock = 16;           // samples between cutoff updates of a sweeping filter
constexpr std::size_t kPitchBlock = 4;     // samples between pitch updates of a moving pitch
constexpr std::size_t kEnvelopeBlock = 8;  // samples between exact envelope levels, joined by lines
constexpr std::size_t kSineTable = 4096;

// sin(2 pi cycles) from a table with linear interpolation: about -130 dB of error, far cheaper
// than the library sine for every sample of every note.
float TableSine(double cycles) {
    static const std::vector<float> table = [] {
        std::vector<float> t(kSineTable + 1);
        for (std::size_t i = 0; i <= kSineTable; ++i)
            t[i] = static_cast<float>(std::sin(kTwoPi * static_cast<double>(i) / kSineTable));
        return t;
    }();
    const double x = (cycles - std::floor(cycles)) * kSineTable;
    const auto i = static_cast<std::size_t>(x);
    const auto frac = static_cast<float>(x - static_cast<double>(i));
    return table[i] + (table[i + 1] - table[i]) * frac;
}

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
    const float driveNorm = layer.drive > 0 ? 1.0f / SoftClip(1.0f + layer.drive) : 1.0f;

    std::uint32_t noiseState = layer.seed != 0 ? layer.seed : 1;
    float held = 0;
    double noisePhase = 1;  // forces a first noise value
    double phase = 0;
    std::size_t arpIndex = 0;
    double arpSemitones = 0;
    double modulatedF = layer.frequency;
    const double invRate = 1.0 / rate;
    float envelopeFrom = 0, envelopeTo = 0;  // the envelope at this block's start and the next's
    for (std::size_t i = 0; i < count; ++i) {
        const double t = static_cast<double>(i) * invRate;
        double f = layer.frequency;
        if (linearToZero) {
            f = layer.frequency +
                (layer.frequencyEnd - layer.frequency) * (layer.duration > 0 ? t / layer.duration : 0);
        } else if (modulated && i % kPitchBlock != 0) {
            f = modulatedF;
        } else if (modulated) {
            while (arpIndex < layer.arpeggio.size() && t >= layer.arpeggio[arpIndex].at)
                arpSemitones = layer.arpeggio[arpIndex++].semitones;
            double octaves = layer.duration > 0 ? logRatio * t / layer.duration : 0;
            octaves += layer.slide * t + 0.5 * layer.slideChange * t * t + arpSemitones / 12.0;
            if (layer.vibratoDepth > 0)
                octaves += layer.vibratoDepth / 12.0 * TableSine(layer.vibratoRate * t);
            f = modulatedF = layer.frequency * std::exp2(octaves);
        }
        f = std::clamp(f, 0.0, nyquist);
        const double dt = f / rate;
        const double frac = phase;
        float value = 0;
        switch (layer.wave) {
            case SynthWave::Sine:
                value = TableSine(frac);
                break;
            case SynthWave::Square: {
                const double duty = std::clamp(layer.duty + layer.dutySweep * t, 0.02, 0.98);
                double v = frac < duty ? 1.0 : -1.0;
                v += PolyBlep(frac, dt);
                const double fall = frac + 1.0 - duty;  // phase since the falling edge
                v -= PolyBlep(fall >= 1.0 ? fall - 1.0 : fall, dt);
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
        if (layer.drive > 0) value = SoftClip(value * (1.0f + layer.drive)) * driveNorm;
        const std::size_t inBlock = i % kEnvelopeBlock;
        if (inBlock == 0) {
            envelopeFrom = layer.envelope.At(static_cast<float>(t), layer.duration);
            envelopeTo = layer.envelope.At(static_cast<float>(t + kEnvelopeBlock * invRate), layer.duration);
        }
        const float level =
            envelopeFrom + (envelopeTo - envelopeFrom) * static_cast<float>(inBlock) / kEnvelopeBlock;
        out[first + i] += value * layer.gain * level;
        phase += dt;  // dt is at most a half cycle, so one step wraps
        if (phase >= 1.0) phase -= 1.0;
    }
}

}  // namespace eng
