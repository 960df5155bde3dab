#pragma once
// One layer sounding: its oscillator, pitch movement, envelope, filters and drive, rendered a
// block at a time. A song plays thousands of notes, each of which a voice renders while it
// sounds, so a song can be made as it is heard instead of all at once; the samples are the same
// whether a layer is rendered in one go or in many blocks.

#include <cstddef>
#include <cstdint>

#include "engine/audio/SweptFilter.h"
#include "engine/audio/SynthLayer.h"

namespace eng {

class SynthVoice {
public:
    /// The layer must outlive the voice. available: the samples there are room for from the
    /// layer's start; a layer longer than that is cut there (its filter sweeps follow the cut
    /// length). [Limit: sampleRate >= 1]
    SynthVoice(const SynthLayer& layer, int sampleRate, std::size_t available);

    /// The sample a layer starts at, from time 0.
    static std::size_t FirstSample(const SynthLayer& layer, int sampleRate);

    /// The layer's first sample, from time 0. [Units: samples]
    std::size_t First() const { return _first; }
    /// Samples the voice sounds for in all.
    std::size_t Count() const { return _count; }
    /// Samples still to render.
    std::size_t Remaining() const { return _count - _index; }

    /// Adds the next count samples (at most Remaining()) into out.
    void Render(float* out, std::size_t count);

private:
    const SynthLayer* _layer;
    int _rate;
    std::size_t _first;
    std::size_t _count;
    std::size_t _index = 0;
    double _nyquist;
    double _invRate;
    bool _glide;
    bool _modulated;
    double _logRatio;
    bool _linearToZero;
    float _driveNorm;
    SweptFilter _lowPass;
    SweptFilter _highPass;
    std::uint32_t _noiseState;
    float _held = 0;
    double _noisePhase = 1;  // forces a first noise value
    double _phase = 0;
    std::size_t _arpIndex = 0;
    double _arpSemitones = 0;
    double _modulatedF;
    float _envelopeFrom = 0;  // the envelope at this envelope block's start and the next's
    float _envelopeTo = 0;
};

}  // namespace eng
