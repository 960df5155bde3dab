#include "engine/audio/AudioClip.h"

#include <algorithm>

namespace eng {

AudioClip::AudioClip(std::string name, std::vector<float> samples, int sampleRate)
    : _name(std::move(name)),
      _samples(std::make_shared<const std::vector<float>>(std::move(samples))),
      _sampleRate(std::max(1, sampleRate)) {}

}  // namespace eng
