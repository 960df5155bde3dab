/*
 * Starts and steers voices in the AudioSystem on behalf of a component. The main clip's voice id
 * is kept in _voice, 0 meaning none, and the setters use it to change a clip that is sounding.
 * One-shots keep no id here; they are tied to the source only by the owner id, through which Stop
 * ends everything together.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/Fields.h"

namespace eng {

AudioSystem* AudioSource::System() const {
    Engine* engine = Engine::Current();
    return engine ? &engine->GetSystem<AudioSystem>() : nullptr;
}

void AudioSource::SetVolume(float volume) {
    _volume = std::isfinite(volume) ? std::clamp(volume, 0.0f, 1.0f) : 0.0f;
    if (_voice != 0)
        if (AudioSystem* audio = System()) audio->SetVolume(_voice, _volume);
}

void AudioSource::SetPitch(float pitch) {
    if (!(pitch > 0) || !std::isfinite(pitch)) return;
    _pitch = pitch;
    if (_voice != 0)
        if (AudioSystem* audio = System()) audio->SetPitch(_voice, _pitch);
}

void AudioSource::SetLoop(bool loop) {
    _loop = loop;
    if (_voice != 0)
        if (AudioSystem* audio = System()) audio->SetLoop(_voice, _loop);
}

void AudioSource::Play() {
    AudioSystem* audio = System();
    if (!audio || !IsActiveAndEnabled()) return;
    // Stops by voice rather than by owner, so one-shots still sounding are left to finish.
    if (_voice != 0) audio->Stop(_voice);
    _voice = 0;
    if (!_clip) return;
    AudioSystem::PlayParams params;
    params.volume = std::clamp(_volume, 0.0f, 1.0f);  // authored values are not clamped on load
    params.pitch = _pitch;
    params.loop = _loop;
    params.group = _outputGroup;
    params.owner = static_cast<std::uint64_t>(InstanceId());
    // May be 0, for instance when the clip is empty or the voice limit is filled by stronger
    // voices; the source then counts as not playing.
    _voice = audio->Play(*_clip, params);
}

void AudioSource::Stop() {
    if (AudioSystem* audio = System()) audio->StopOwner(static_cast<std::uint64_t>(InstanceId()));
    _voice = 0;
}

void AudioSource::PlayOneShot(const AudioClip& clip, float volumeScale) {
    AudioSystem* audio = System();
    if (!audio || !IsActiveAndEnabled()) return;
    AudioSystem::PlayParams params;
    // Only the lower end of the scale is limited: volume 0.5 with scale 3 plays at 1.5.
    params.volume = std::clamp(_volume, 0.0f, 1.0f) * std::max(0.0f, volumeScale);
    params.pitch = _pitch;
    params.group = _outputGroup;
    params.owner = static_cast<std::uint64_t>(InstanceId());
    params.pitchVariation = clip.PitchVariation();
    params.volumeVariation = clip.VolumeVariation();
    audio->Play(clip, params);
}

bool AudioSource::IsPlaying() const {
    if (_voice == 0) return false;
    const AudioSystem* audio = System();
    // _voice keeps its id after a clip runs out, so the system is asked whether that voice still
    // exists.
    return audio && audio->IsPlaying(_voice);
}

void AudioSource::OnEnable() {
    if (_playOnAwake) Play();
}

void AudioSource::OnDisable() {
    Stop();
}

// Binds the fields directly, past the setters and their range checks. _voice is left out as it
// only has meaning while running.
void AudioSource::Reflect(Fields& f) {
    f("clip", _clip);
    f("volume", _volume);
    f("pitch", _pitch);
    f("loop", _loop);
    f("playOnAwake", _playOnAwake);
    f("outputGroup", _outputGroup);
}

}  // namespace eng
