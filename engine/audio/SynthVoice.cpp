/*
 * Renders one synth layer sample by sample, adding it to what the caller's buffer already holds.
 * The constructor settles what stays fixed for the note, such as its length, glide ratio and drive
 * scale. Render then takes each sample through pitch, oscillator, low pass, high pass, drive and
 * envelope, in that order. Phase, noise, arpeggio and envelope state live in members, and the
 * pitch and envelope blocks are counted from the layer's own first sample, so splitting the work
 * over several calls does not change the result.
 */
#include "engine/audio/SynthVoice.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace eng {

namespace {

constexpr double kTwoPi = 6.283185307179586;
constexpr std::size_t kPitchBlock = 4;     // samples between pitch updates of a moving pitch
constexpr std::size_t kEnvelopeBlock = 8;  // samples between exact envelope levels, joined by lines
constexpr std::size_t kSineTable = 4096;

// sin(2 pi cycles) from a table with linear interpolation: about -130 dB of error, far cheaper
// than the library sine for every sample of every note.
float TableSine(double cycles) {
    // One entry more than the 4096 steps, so interpolating from index 4095 can read its right-hand
    // neighbour without wrapping.
    static const std::vector<float> table = [] {
        std::vector<float> t(kSineTable + 1);
        for (std::size_t i = 0; i <= kSineTable; ++i)
            t[i] = static_cast<float>(std::sin(kTwoPi * static_cast<double>(i) / kSineTable));
        return t;
    }();
    // Whole cycles drop out: 2.25 cycles leaves 0.25, which is x = 1024, a quarter turn.
    const double x = (cycles - std::floor(cycles)) * kSineTable;
    const auto i = static_cast<std::size_t>(x);
    const auto frac = static_cast<float>(x - static_cast<double>(i));
    return table[i] + (table[i + 1] - table[i]) * frac;
}

// A state of 0 would stay 0 for ever, which is why the constructor replaces a seed of 0 with 1.
std::uint32_t XorShift(std::uint32_t& state) {
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    return state;
}

// The correction that turns a naive step at phase 0 into a band-limited one.
double PolyBlep(double t, double dt) {
    if (dt <= 0) return 0;
    // Only samples within one phase step of the edge are corrected. With dt = 0.1, t = 0.05 gives
    // -0.25 and t = 0.95 gives 0.25, while t = 0.5 gives 0.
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

std::size_t SampleCount(const SynthLayer& layer, int rate, std::size_t available) {
    return std::min(static_cast<std::size_t>(std::lround(layer.duration * rate)), available);
}

}  // namespace

std::size_t SynthVoice::FirstSample(const SynthLayer& layer, int rate) {
    return static_cast<std::size_t>(std::lround(layer.start * rate));
}

// Members initialise in the order they are declared, so _count is ready for both filters, which
// take it as their sweep length, and _glide for the fields built on it. _logRatio is the glide in
// octaves (440 to 880 Hz gives 1) and needs both ends above 0. _driveNorm scales the clipper so
// that a driven input of 1 still comes out as 1.
SynthVoice::SynthVoice(const SynthLayer& layer, int rate, std::size_t available)
    : _layer(&layer),
      _rate(rate),
      _first(FirstSample(layer, rate)),
      _count(SampleCount(layer, rate, available)),
      _nyquist(0.5 * rate),
      _invRate(1.0 / rate),
      _glide(layer.frequencyEnd != layer.frequency && layer.frequency > 0 && layer.frequencyEnd > 0),
      _modulated(_glide || layer.slide != 0 || layer.slideChange != 0 || layer.vibratoDepth > 0 ||
                 !layer.arpeggio.empty()),
      _logRatio(_glide ? std::log2(static_cast<double>(layer.frequencyEnd) / layer.frequency) : 0),
      _linearToZero(!_glide && layer.frequencyEnd != layer.frequency),  // a glide from or to 0 Hz
      _driveNorm(layer.drive > 0 ? 1.0f / SoftClip(1.0f + layer.drive) : 1.0f),
      _lowPass(layer.lowPass, SvfFilter::Mode::LowPass, rate, static_cast<int>(_count)),
      _highPass(layer.highPass, SvfFilter::Mode::HighPass, rate, static_cast<int>(_count)),
      _noiseState(layer.seed != 0 ? layer.seed : 1),
      _modulatedF(layer.frequency) {}

void SynthVoice::Render(float* out, std::size_t samples) {
    const SynthLayer& layer = *_layer;
    const std::size_t end = _index + std::min(samples, Remaining());
    for (; _index < end; ++_index, ++out) {
        const std::size_t i = _index;
        const double t = static_cast<double>(i) * _invRate;
        double f = layer.frequency;
        // This case is tested first, so slide, vibrato and arpeggio have no part in a linear ramp.
        // From 880 to 0 Hz, a quarter of the way through gives 660.
        if (_linearToZero) {
            f = layer.frequency +
                (layer.frequencyEnd - layer.frequency) * (layer.duration > 0 ? t / layer.duration : 0);
        } else if (_modulated && i % kPitchBlock != 0) {
            f = _modulatedF;
        } else if (_modulated) {
            // Loops because several arpeggio steps may fall due within one pitch block; the last
            // one reached wins. The steps need ascending times, since the index never goes back.
            while (_arpIndex < layer.arpeggio.size() && t >= layer.arpeggio[_arpIndex].at)
                _arpSemitones = layer.arpeggio[_arpIndex++].semitones;
            // Pitch movements add up in octaves and become a factor at the end: halfway through a
            // 440 to 880 Hz glide with an arpeggio step of 12 semitones, 0.5 + 1 octaves gives
            // about 1245 Hz.
            double octaves = layer.duration > 0 ? _logRatio * t / layer.duration : 0;
            octaves += layer.slide * t + 0.5 * layer.slideChange * t * t + _arpSemitones / 12.0;
            if (layer.vibratoDepth > 0)
                octaves += layer.vibratoDepth / 12.0 * TableSine(layer.vibratoRate * t);
            f = _modulatedF = layer.frequency * std::exp2(octaves);
        }
        // The upper bound keeps dt at 0.5 or less, which the single wrap at the end of the loop
        // relies on.
        f = std::clamp(f, 0.0, _nyquist);
        const double dt = f / _rate;
        const double frac = _phase;
        float value = 0;
        switch (layer.wave) {
            case SynthWave::Sine:
                value = TableSine(frac);
                break;
            case SynthWave::Square: {
                // Keeps both parts of the pulse present however far the sweep runs; at 0 or 1 the
                // wave would be a constant.
                const double duty = std::clamp(layer.duty + layer.dutySweep * t, 0.02, 0.98);
                double v = frac < duty ? 1.0 : -1.0;
                v += PolyBlep(frac, dt);
                const double fall = frac + 1.0 - duty;  // phase since the falling edge
                v -= PolyBlep(fall >= 1.0 ? fall - 1.0 : fall, dt);
                value = static_cast<float>(v);
                break;
            }
            case SynthWave::Saw:
                // The saw jumps down where the square jumps up, so the correction is subtracted.
                value = static_cast<float>(2.0 * frac - 1.0 - PolyBlep(frac, dt));
                break;
            case SynthWave::Triangle:
                // Runs from -1 at phase 0 to 1 at phase 0.5 and back, with no jump for PolyBlep to
                // smooth.
                value = static_cast<float>(1.0 - 4.0 * std::fabs(frac - 0.5));
                break;
            case SynthWave::Noise:
                // A new random value is drawn once per cycle and held between, so 1000 Hz at a
                // rate of 48000 holds each for 48 samples. At 0 Hz a new one is drawn every
                // sample.
                _noisePhase += f > 0 ? dt : 1.0;
                if (_noisePhase >= 1.0) {
                    _noisePhase -= std::floor(_noisePhase);
                    _held = static_cast<float>(XorShift(_noiseState)) / 4294967295.0f * 2.0f - 1.0f;
                }
                value = _held;
                break;
        }
        const int index = static_cast<int>(i);
        value = _highPass.Process(_lowPass.Process(value, index), index);
        if (layer.drive > 0) value = SoftClip(value * (1.0f + layer.drive)) * _driveNorm;
        const std::size_t inBlock = i % kEnvelopeBlock;
        // Index 0 always lands here, so both levels are set before the first interpolation.
        if (inBlock == 0) {
            _envelopeFrom = layer.envelope.At(static_cast<float>(t), layer.duration);
            _envelopeTo =
                layer.envelope.At(static_cast<float>(t + kEnvelopeBlock * _invRate), layer.duration);
        }
        const float level =
            _envelopeFrom + (_envelopeTo - _envelopeFrom) * static_cast<float>(inBlock) / kEnvelopeBlock;
        *out += value * layer.gain * level;
        _phase += dt;  // dt is at most a half cycle, so one step wraps
        if (_phase >= 1.0) _phase -= 1.0;
    }
}

}  // namespace eng
