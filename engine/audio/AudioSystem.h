#pragma once
// The software mixer and the SDL2 audio device. Voices (clips being played) are mixed into a
// stereo float stream on SDL's audio thread; everything else runs on the main thread and takes
// the same lock. Headless there is no device: voices advance with the frames' unscaled time, and
// tests pull samples with MixInto.

#include <cstdint>
#include <memory>
#include <mutex>
#include <string_view>
#include <vector>

#include "engine/audio/AudioMixer.h"
#include "engine/core/EngineSystem.h"

namespace eng {

class AudioClip;

class AudioSystem final : public EngineSystem {
public:
    static constexpr int kChannels = 2;         ///< Interleaved stereo output.
    static constexpr int kDefaultRate = 48000;  ///< Hz, headless and what the device is asked for.
    using VoiceId = std::uint64_t;              ///< 0 is never a voice.

    struct PlayParams {
        float volume = 1.0f;  ///< Linear. [Limit: >= 0]
        float pitch = 1.0f;   ///< Playback speed; 2 is an octave up. [Limit: > 0]
        bool loop = false;
        AudioGroup group = AudioGroup::Master;
        std::uint64_t owner = 0;  ///< Lets StopOwner end every voice of one source.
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
    /// Starts a clip; 0 when the clip is empty.
    VoiceId Play(const AudioClip& clip, const PlayParams& params);
    void Stop(VoiceId voice);
    void StopOwner(std::uint64_t owner);
    void StopAll();
    bool IsPlaying(VoiceId voice) const;
    void SetVolume(VoiceId voice, float volume);
    void SetPitch(VoiceId voice, float pitch);
    void SetLoop(VoiceId voice, bool loop);
    int ActiveVoiceCount() const;

    /// Writes the next `frames` frames of the mix into out (kChannels floats per frame, replacing
    /// what was there) and advances every voice. Samples are clamped to -1..1.
    void MixInto(float* out, int frames);

    void AfterUpdate() override;

private:
    struct Voice {
        VoiceId id;
        std::uint64_t owner;
        std::shared_ptr<const std::vector<float>> samples;
        double position;  // in clip samples
        double step;      // clip samples per output frame
        int clipRate;
        float volume;
        float pitch;
        bool loop;
        AudioGroup group;
    };
    static void Callback(void* self, std::uint8_t* stream, int bytes);
    void MixLocked(float* out, int frames);
    Voice* FindLocked(VoiceId voice);

    mutable std::mutex _mutex;
    AudioMixer _mixer;
    std::vector<Voice> _voices;
    VoiceId _nextId = 1;
    std::uint32_t _device = 0;
    bool _subsystemStarted = false;
    int _rate = kDefaultRate;
    double _pendingFrames = 0;  // headless: frame time not yet turned into samples
};

}  // namespace eng
