#include "engine/audio/AudioClip.h"

#include <algorithm>
#include <chrono>
#include <cmath>

namespace eng {

namespace {

float PeakOf(const std::vector<float>& samples) {
    float peak = 0;
    for (const float s : samples)
        peak = std::max(peak, std::fabs(s));
    return peak;
}

}  // namespace

AudioClip::AudioClip(std::string name, std::vector<float> samples, int sampleRate)
    : _name(std::move(name)),
      _samples(std::make_shared<const std::vector<float>>(std::move(samples))),
      _sampleCount(static_cast<int>(_samples->size())),
      _sampleRate(std::max(1, sampleRate)),
      _peak(PeakOf(*_samples)) {}

AudioClip::AudioClip(std::string name, int sampleCount, int sampleRate,
                     std::function<std::vector<float>()> render)
    : _name(std::move(name)), _sampleCount(std::max(0, sampleCount)), _sampleRate(std::max(1, sampleRate)) {
    _pending = std::async(std::launch::async, [render = std::move(render)] {
                   auto samples = std::make_shared<const std::vector<float>>(render());
                   const float peak = PeakOf(*samples);
                   return Rendered{std::move(samples), peak};
               }).share();
}

void AudioClip::TakeRendered() const {
    if (!_pending.valid()) return;
    const Rendered& rendered = _pending.get();
    _samples = rendered.samples;
    _peak = rendered.peak;
    _pending = {};
}

const std::shared_ptr<const std::vector<float>>& AudioClip::SharedSamples() const {
    TakeRendered();
    return _samples;
}

bool AudioClip::IsReady() const {
    if (_pending.valid() && _pending.wait_for(std::chrono::seconds(0)) == std::future_status::ready)
        TakeRendered();
    return !_pending.valid();
}

float AudioClip::Peak() const {
    TakeRendered();
    return _peak;
}

void AudioClip::SetVariation(float pitchSemitones, float volumeFraction) {
    _pitchVariation = std::isfinite(pitchSemitones) ? std::clamp(pitchSemitones, 0.0f, 12.0f) : 0.0f;
    _volumeVariation = std::isfinite(volumeFraction) ? std::clamp(volumeFraction, 0.0f, 1.0f) : 0.0f;
}

}  // namespace eng
