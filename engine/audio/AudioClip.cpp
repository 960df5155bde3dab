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
                     std::function<std::vector<float>()> render, RenderWorkers& workers)
    : _name(std::move(name)), _sampleCount(std::max(0, sampleCount)), _sampleRate(std::max(1, sampleRate)) {
    auto promise = std::make_shared<std::promise<Rendered>>();
    _pending = promise->get_future().share();
    _render = workers.Submit([promise, render = std::move(render)] {
        try {
            auto samples = std::make_shared<const std::vector<float>>(render());
            const float peak = PeakOf(*samples);
            promise->set_value(Rendered{std::move(samples), peak});
        } catch (...) {
            promise->set_exception(std::current_exception());
        }
    });
}

AudioClip::~AudioClip() {
    // A render still queued or running reads the synthesiser's shared tables, which the program
    // may be tearing down along with the clip: it ends first (here, if no worker has begun it).
    if (_render) _render->Run();
    if (_pending.valid()) _pending.wait();
}

void AudioClip::TakeRendered() const {
    if (!_pending.valid()) return;
    _render->Run();  // nothing when a worker has it; then the wait below is for that worker
    const Rendered& rendered = _pending.get();
    _samples = rendered.samples;
    _peak = rendered.peak;
    _pending = {};
    _render.reset();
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
