/*
 * Holds a sound as shared 16-bit samples or as a stream source, either given at construction or
 * produced by a job on a worker. Queue starts such a job and publishes its outcome through a
 * shared future; the accessors that need the result go through TakeRendered, which moves it into
 * the clip and clears _pending. These const readers therefore change mutable fields, and they do
 * so without a lock. Copies of a clip share the samples and the render ticket, but each copy takes
 * the result over for itself.
 */
#include "engine/audio/AudioClip.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>

namespace eng {

namespace {

float PeakOf(const AudioClip::Pcm& samples) {
    int peak = 0;
    // Taken as int because the absolute value of -32768 is 32768, one above the 16-bit range; such
    // a sample gives a peak of exactly 1.
    for (const std::int16_t s : samples)
        peak = std::max(peak, std::abs(static_cast<int>(s)));
    return static_cast<float>(peak) / AudioClip::kPcmFullScale;
}

std::shared_ptr<const AudioClip::Pcm> Store(const std::vector<float>& samples) {
    auto pcm = std::make_shared<AudioClip::Pcm>(samples.size());
    std::transform(samples.begin(), samples.end(), pcm->begin(), AudioClip::ToPcm);
    return pcm;
}

}  // namespace

std::int16_t AudioClip::ToPcm(float sample) {
    const float clamped = std::isfinite(sample) ? std::clamp(sample, -1.0f, 1.0f) : 0.0f;
    // 0.5 becomes 16384 and -1 becomes -32768, but 1 scales to 32768 and is cut to 32767 so that
    // the cast cannot wrap.
    return static_cast<std::int16_t>(std::clamp(std::lround(clamped * kPcmFullScale), -32768L, 32767L));
}

// The count and the peak are read from _samples, so the class must keep declaring _samples before
// them: members are initialised in declaration order.
AudioClip::AudioClip(std::string name, const std::vector<float>& samples, int sampleRate)
    : _name(std::move(name)),
      _samples(Store(samples)),
      _sampleCount(static_cast<int>(_samples->size())),
      _sampleRate(std::max(1, sampleRate)),
      _peak(PeakOf(*_samples)) {}

AudioClip::AudioClip(std::string name, Pcm samples, int sampleRate)
    : _name(std::move(name)),
      _samples(std::make_shared<const Pcm>(std::move(samples))),
      _sampleCount(static_cast<int>(_samples->size())),
      _sampleRate(std::max(1, sampleRate)),
      _peak(PeakOf(*_samples)) {}

// SampleCount and Length report the count given here even after the render, since TakeRendered
// does not adjust it; render should return exactly that many samples.
AudioClip::AudioClip(std::string name, int sampleCount, int sampleRate,
                     std::function<std::vector<float>()> render, RenderWorkers& workers)
    : _name(std::move(name)), _sampleCount(std::max(0, sampleCount)), _sampleRate(std::max(1, sampleRate)) {
    Queue(
        [render = std::move(render)] {
            // The floats go as soon as they are stored: a render's peak is its floats and its PCM.
            std::shared_ptr<const Pcm> samples = Store(render());
            // Measured before the return statement moves the pointer away.
            const float peak = PeakOf(*samples);
            return Rendered{std::move(samples), nullptr, peak};
        },
        workers);
}

AudioClip::AudioClip(std::string name, int sampleCount, int sampleRate,
                     std::function<std::shared_ptr<const StreamSource>()> prepare, RenderWorkers& workers)
    : _name(std::move(name)), _sampleCount(std::max(0, sampleCount)), _sampleRate(std::max(1, sampleRate)) {
    Queue(
        [prepare = std::move(prepare)] {
            // prepare must return a source, not null: its peak is read at once.
            std::shared_ptr<const StreamSource> stream = prepare();
            const float peak = stream->Peak();
            return Rendered{nullptr, std::move(stream), peak};
        },
        workers);
}

void AudioClip::Queue(std::function<Rendered()> render, RenderWorkers& workers) {
    // Held by shared_ptr because std::function needs a copyable callable and a promise can only be
    // moved.
    auto promise = std::make_shared<std::promise<Rendered>>();
    _pending = promise->get_future().share();
    _render = std::make_shared<RenderTicket>();
    _render->done = _pending;
    _render->job = workers.Submit([promise, render = std::move(render)] {
        try {
            promise->set_value(render());
        } catch (...) {
            // Carries a failed render to the reader: get() in TakeRendered rethrows it there
            // instead of on the worker.
            promise->set_exception(std::current_exception());
        }
    });
}

AudioClip::RenderTicket::~RenderTicket() {
    // A render under way reads the synthesiser's shared tables, which the program may be tearing
    // down along with the clip, so it ends first. One still queued is dropped: rendering a minute
    // of music nobody will hear would only hold its memory and the exit.
    if (job->Cancel()) return;
    // Returns at once for a render that has already finished, as its future is ready.
    done.wait();
}

void AudioClip::TakeRendered() const {
    if (!_pending.valid()) return;
    _render->job->Run();  // nothing when a worker has it; then the wait below is for that worker
    // This refers into the future's shared state, so the fields are copied before _pending is
    // cleared. If the render failed, get() throws and _pending stays set, so the next read meets
    // the same failure again.
    const Rendered& rendered = _pending.get();
    _samples = rendered.samples;
    _stream = rendered.stream;
    _peak = rendered.peak;
    _pending = {};
    _render.reset();
}

std::shared_ptr<const AudioClip::Pcm> AudioClip::SharedPcm() const {
    TakeRendered();
    if (!_stream) return _samples;
    // A stream of its own leaves the playing voices' positions alone. The result is not kept, so
    // each call makes all the samples anew.
    const std::unique_ptr<SampleStream> stream = _stream->Open();
    auto whole = std::make_shared<Pcm>(stream->Length());
    stream->Read(whole->data(), whole->size());
    return whole;
}

const std::shared_ptr<const StreamSource>& AudioClip::Stream() const {
    TakeRendered();
    return _stream;
}

std::vector<float> AudioClip::Samples() const {
    const std::shared_ptr<const Pcm> shared = SharedPcm();
    const Pcm& pcm = *shared;
    std::vector<float> samples(pcm.size());
    std::transform(pcm.begin(), pcm.end(), samples.begin(),
                   [](std::int16_t s) { return static_cast<float>(s) / kPcmFullScale; });
    return samples;
}

// A failed render counts as finished too, so this can throw its exception; AudioSystem::Play calls
// it inside a try.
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
