#pragma once
// A sound in memory: mono 16-bit PCM at a sample rate (half the memory of float samples, and what a
// WAV file of it holds, so a clip written and read back is the same clip). Sounds are made and
// filtered as floats and stored once they are done. The sample buffer is shared with the voices
// playing it, so a clip may go away while it still sounds. A clip may also be rendered on a
// background worker (RenderWorkers): its length is known at once, its samples when the render is done.
// Reading the samples waits for them (or renders them there and then if no worker has begun); the
// mixer instead starts a voice silently and lets it sound once they exist. A long clip (a song)
// may keep no samples at all but a StreamSource, prepared on a worker, from which every voice
// that plays it makes the samples as it goes.

#include <cstdint>
#include <functional>
#include <future>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/RenderWorkers.h"
#include "engine/audio/SampleStream.h"

namespace eng {

class AudioClip {
public:
    /// The samples as they are kept.
    using Pcm = std::vector<std::int16_t>;
    /// The stored value of full scale: -1..1 maps to -32768..32767 (1 itself to the step below),
    /// so halves, quarters and eighths are kept exactly.
    static constexpr float kPcmFullScale = 32768.0f;
    /// One step of the stored samples: no sample read back is further than this from the one made.
    static constexpr float kPcmStep = 1.0f / kPcmFullScale;
    /// A float sample as stored: clamped to -1..1, rounded to the nearest step; NaN is silence.
    static std::int16_t ToPcm(float sample);

    /// samples are nominally -1..1 (beyond is clamped); sampleRate in Hz. [Limit: sampleRate >= 1]
    AudioClip(std::string name, const std::vector<float>& samples, int sampleRate);
    /// Samples already stored as 16-bit PCM. [Limit: sampleRate >= 1]
    AudioClip(std::string name, Pcm samples, int sampleRate);
    /// A clip whose sampleCount samples render makes on one of workers' threads, queued here.
    /// render must touch nothing but what it owns; its floats are stored as PCM there, and freed.
    /// [Limit: sampleCount >= 0, sampleRate >= 1]
    AudioClip(std::string name, int sampleCount, int sampleRate, std::function<std::vector<float>()> render,
              RenderWorkers& workers = RenderWorkers::Shared());
    /// A streamed clip of sampleCount samples whose source prepare makes on one of workers'
    /// threads, queued here; the same rules as a render. [Limit: sampleCount >= 0, sampleRate >= 1]
    AudioClip(std::string name, int sampleCount, int sampleRate,
              std::function<std::shared_ptr<const StreamSource>()> prepare, RenderWorkers& workers);
    /// A render still queued when the last copy of the clip goes is dropped, never run (nobody
    /// could hear it); one under way is waited for.
    ~AudioClip() = default;
    AudioClip(const AudioClip&) = default;
    AudioClip& operator=(const AudioClip&) = default;

    /// The samples and their largest absolute value, as a background render hands them over.
    /// A streamed clip has a source instead of samples.
    struct Rendered {
        std::shared_ptr<const Pcm> samples;
        std::shared_ptr<const StreamSource> stream;
        float peak = 0;
    };

    /// The clip's name: its asset id's last part ("Shot" for "sounds/Shot").
    const std::string& Name() const { return _name; }
    int SampleRate() const { return _sampleRate; }
    int SampleCount() const { return _sampleCount; }
    /// Seconds.
    float Length() const { return static_cast<float>(_sampleCount) / static_cast<float>(_sampleRate); }
    /// The samples as floats, -1..1 (a copy: for tools and measurements, not for playing).
    /// Waits for a background render. Main thread only.
    std::vector<float> Samples() const;
    /// The stored samples, shared; a streamed clip's made whole for the caller (tools and
    /// measurements: a song's stream keeps none). Waits for a background render. Main thread only.
    std::shared_ptr<const Pcm> SharedPcm() const;
    /// The source a streamed clip's voices read, null for a stored clip. Waits like SharedPcm.
    const std::shared_ptr<const StreamSource>& Stream() const;
    /// True once the samples exist; never waits.
    bool IsReady() const;
    /// The render a voice may wait on; invalid once the samples are in the clip.
    const std::shared_future<Rendered>& Pending() const { return _pending; }

    /// How much each play may differ, so a sound heard many times in a row does not repeat
    /// exactly: pitch by up to +-pitchSemitones, volume down by up to volumeFraction.
    /// [Limit: pitchSemitones 0..12, volumeFraction 0..1]
    void SetVariation(float pitchSemitones, float volumeFraction);
    float PitchVariation() const { return _pitchVariation; }    ///< [Units: semitones]
    float VolumeVariation() const { return _volumeVariation; }  ///< Fraction of the volume.
    /// The largest absolute sample, measured once at creation; the voice cap ranks voices by it.
    float Peak() const;

private:
    std::string _name;
    void TakeRendered() const;

    void Queue(std::function<Rendered()> render, RenderWorkers& workers);

    mutable std::shared_ptr<const Pcm> _samples;
    mutable std::shared_ptr<const StreamSource> _stream;
    mutable std::shared_future<Rendered> _pending;
    /// The queued render, shared by the clip's copies; run here when still queued as the samples
    /// are wanted.
    struct RenderTicket {
        std::shared_ptr<RenderWorkers::Job> job;
        std::shared_future<Rendered> done;
        ~RenderTicket();
    };
    mutable std::shared_ptr<RenderTicket> _render;
    int _sampleCount;
    int _sampleRate;
    float _pitchVariation = 0;
    float _volumeVariation = 0;
    mutable float _peak = 0;
};

}  // namespace eng
