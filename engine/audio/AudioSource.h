#pragma once
// Plays clips on the mixer: one main clip (Play/Stop, optionally looping) and any number of
// overlapping one-shots. Disabling the component or deactivating its object stops what it plays;
// playOnAwake starts the clip whenever it becomes enabled. Play on a disabled source does nothing.

#include <cstdint>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/core/AssetRef.h"
#include "engine/core/Component.h"

namespace eng {

class AudioSystem;
class Fields;

class AudioSource final : public Component {
public:
    AudioClip* Clip() const { return _clip.Get(); }
    void SetClip(AudioClip* clip) { _clip = AssetRef<AudioClip>(clip ? clip->Name() : std::string(), clip); }
    void SetClip(const AssetRef<AudioClip>& clip) { _clip = clip; }
    float Volume() const { return _volume; }
    /// 0..1, applies to what is playing too.
    void SetVolume(float volume);
    float Pitch() const { return _pitch; }
    /// Playback speed. [Limit: > 0; other values are ignored]
    void SetPitch(float pitch);
    bool Loop() const { return _loop; }
    void SetLoop(bool loop);
    bool PlayOnAwake() const { return _playOnAwake; }
    void SetPlayOnAwake(bool on) { _playOnAwake = on; }
    AudioGroup OutputGroup() const { return _outputGroup; }
    /// Takes effect at the next Play.
    void SetOutputGroup(AudioGroup group) { _outputGroup = group; }

    /// Starts the clip from its beginning, replacing the main clip if it was playing.
    void Play();
    /// Stops the main clip and every one-shot of this source.
    void Stop();
    /// Plays a clip once over whatever else plays, varied by the clip's own pitch and volume
    /// variation; volumeScale multiplies the source's volume.
    void PlayOneShot(const AudioClip& clip, float volumeScale = 1.0f);
    /// The main clip is playing.
    bool IsPlaying() const;

    void OnEnable() override;
    void OnDisable() override;
    void Reflect(Fields& f) override;

private:
    AudioSystem* System() const;

    AssetRef<AudioClip> _clip;
    float _volume = 1.0f;  ///< 0..1
    float _pitch = 1.0f;
    bool _loop = false;
    bool _playOnAwake = false;
    AudioGroup _outputGroup = AudioGroup::Master;
    std::uint64_t _voice = 0;
};

}  // namespace eng
