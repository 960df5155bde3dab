#pragma once
// The software mixer and the SDL2 audio device. Voices (clips being played) are mixed into a
// stereo float stream on SDL's audio thread; everything else runs on the main thread and takes
// the same lock. Headless there is no device: voices advance with the frames' unscaled time, and
// tests pull samples with MixInto. At most VoiceLimit() voices sound at once: a new voice takes
// the place of the quietest one-shot when it is louder, and looping voices (music) give way only
// to other loops. The sum passes a peak limiter, so many loud voices get quieter instead of
// clipping.

#include <cstdint>
#include <future>
#include <memory>
#include <mutex>
#include <string_view>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/core/EngineSystem.h"

namespace eng {

class AudioClip;

class AudioSystem final : public EngineSystem {
public:
    static constexpr int kChannels = 2;         ///< Interleaved stereo output.
    static constexpr int kDefaultRate = 48000;  ///< Hz, headless and what the device is asked for.
    static constexpr int kDefaultVoiceLimit = 32;
    /// Output level the limiter holds the mix under. [Units: linear, full scale 1]
    static constexpr float kLimiterCeiling = 0.891f;  // -1 dBFS
    /// How fast the limiter lets go after a peak. [Units: s]
    static constexpr float kLimiterRelease = 0.08f;
    using VoiceId = std::uint64_t;  ///< 0 is never a voice.

    struct PlayParams {
        float volume = 1.0f;  ///< Linear. [Limit: >= 0]
        float pitch = 1.0f;   ///< Playback speed; 2 is an octave up. [Limit: > 0]
        bool loop = false;
        AudioGroup group = AudioGroup::Master;
        std::uint64_t owner = 0;    ///< Lets StopOwner end every voice of one source.
        float pitchVariation = 0;   ///< Random pitch offset up to +-this. [Units: semitones] [Limit: 0..12]
        float volumeVariation = 0;  ///< Random volume cut up to this fraction. [Limit: 0..1]
    };

    /// Opens the default output device unless the engine is headless; a missing device is logged
    /// once and the mixer runs without one.
    AudioSystem();
    ~AudioSystem() override;
    AudioSystem(const AudioSystem&) = delete;
    AudioSystem& operator=(const AudioSystem&) = delete;

    bool HasDevice() const { return _device != 0; }
    /// Output sample rate, Hz.
    int OutputRate() const { return _rate; }

    // ---- Mixer ----------------------------------------------------------------------------------
    const AudioMixer& Mixer() const { return _mixer; }
    /// An exposed mixer parameter in dB ("MasterVolume", "SoundsVolume", "MusicVolume"); false and
    /// a warning for an unknown name.
    bool SetFloat(std::string_view parameter, float decibels);
    bool GetFloat(std::string_view parameter, float& decibels) const;
    void SetVolumeDb(AudioGroup group, float decibels);

    // ---- Voices ---------------------------------------------------------------------------------
    /// Starts a clip; 0 when the clip is empty or the voice cap keeps louder voices.
    VoiceId Play(const AudioClip& clip, const PlayParams& params);
    void Stop(VoiceId voice);
    void StopOwner(std::uint64_t owner);
    void StopAll();
    bool IsPlaying(VoiceId voice) const;
    void SetVolume(VoiceId voice, float volume);
    void SetPitch(VoiceId voice, float pitch);
    void SetLoop(VoiceId voice, bool loop);
    int ActiveVoiceCount() const;
    int VoiceLimit() const;
    /// [Limit: >= 1] Voices beyond a lowered limit end at once, quietest first.
    void SetVoiceLimit(int limit);
    /// The volume a voice plays at, after its per-play variation.
    float VoiceVolume(VoiceId voice) const;

    /// Writes the next `frames` frames of the mix into out (kChannels floats per frame, replacing
    /// what was there) and advances every voice. The output never exceeds kLimiterCeiling.
    void MixInto(float* out, int frames);

    void AfterUpdate() override;

private:
    struct Voice {
        VoiceId id;
        std::uint64_t owner;
        std::shared_ptr<const AudioClip::Pcm> samples;    // a stored clip's; null while it renders
        std::unique_ptr<SampleStream> stream;             // or a streamed clip's own reader,
        std::vector<std::int16_t> window;                 // and the samples it made last,
        std::size_t windowStart = 0;                      // from this one on
        std::size_t length = 0;                           // samples, once known
        std::shared_future<AudioClip::Rendered> pending;  // the render; the voice is silent until it ends
        double position;                                  // in clip samples
        double step;                                      // clip samples per output frame
        int clipRate;
        float volume;
        float pitch;
        float peak;  // the clip's, for ranking under the voice cap
        bool loop;
        AudioGroup group;
    };
    /// Samples a streamed voice makes at a time: the audio device asks for 1024 frames a call.
    static constexpr std::size_t kStreamWindow = 2048;

    static void Callback(void* self, std::uint8_t* stream, int bytes);
    static void TakeRendered(Voice& v, const AudioClip::Rendered& rendered);
    static void OpenStream(Voice& v, const StreamSource& source);
    static float StreamSample(Voice& v, std::size_t index);
    void MixLocked(float* out, int frames);
    Voice* FindLocked(VoiceId voice);
    const Voice* FindLocked(VoiceId voice) const;
    float Loudness(const Voice& v) const;
    // Index of the voice a new one would replace: the quietest one-shot, else the quietest loop.
    std::size_t WeakestLocked() const;
    float NextRandom();  // -1..1, the mixer's own sequence so sounds never disturb the game's
    void LimitLocked(float* out, int frames);

    mutable std::mutex _mutex;
    AudioMixer _mixer;
    std::vector<Voice> _voices;
    VoiceId _nextId = 1;
    std::uint32_t _device = 0;
    bool _subsystemStarted = false;
    int _rate = kDefaultRate;
    double _pendingFrames = 0;  // headless: frame time not yet turned into samples
    int _voiceLimit = kDefaultVoiceLimit;
    std::uint32_t _randomState = 0x9E3779B9u;
    float _limiterEnvelope = 0;
};

}  // namespace eng
