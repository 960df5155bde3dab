#include "engine/audio/AudioClip.h"

#include <algorithm>
#include <cmath>

namespace eng {

AudioClip::AudioClip(std::string name, std::vector<float> samples, int sampleRate)
    : _name(std::move(name)),
      _samples(std::make_shared<const std::vector<float>>(std::move(samples))),
      _sampleRate(std::max(1, sampleRate)) {
    for (const float s : *_samples)
        _peak = std::max(_peak, std::fabs(s));
}

void AudioClip::SetVariation(float pitchSemitones, float volumeFraction) {
    _pitchVariation = std::isfinite(pitchSemitones) ? std::clamp(pitchSemitones, 0.0f, 12.0f) : 0.0f;
    _volumeVariation = std::isfinite(volumeFraction) ? std::clamp(volumeFraction, 0.0f, 1.0f) : 0.0f;
}

}  // namespace eng
