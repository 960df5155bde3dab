/*
 * Resolves clip names to clips and plays them on audio sources created on first use, while
 * following the stored sound switch. The switch acts twice: a flag drops new one-shots, and the
 * mixer level silences what already runs. Music does not test the flag, so it can start while
 * muted and be heard later.
 */
#include "game/services/SoundManager.h"

#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/Failure.h"
#include "engine/core/GameObject.h"
#include "game/core/GameModel.h"

namespace game {

void SoundManager::OnCreate() {
    // The persistent model runs first, so the stored switch is known before any sound asks to
    // play on the first frame; without a model yet the start hook tries again.
    FollowSoundSwitch();
}

void SoundManager::OnStart() {
    FollowSoundSwitch();
    if (!Config) eng::Warn("SoundManager", "no sound configuration (Config)", "no sound or music plays");
}

void SoundManager::OnDestroy() {
    _subscriptions.Clear();
    Singleton<SoundManager>::OnDestroy();
}

void SoundManager::FollowSoundSwitch() {
    // Both OnCreate and OnStart call this. The flag is set only once a model is found, so a failed
    // first try leaves the second free to subscribe, and a successful one is not repeated.
    if (_followsSwitch) return;
    GameModel* model = GameModel::Instance();
    if (!model) return;
    _followsSwitch = true;
    model->GetBoolParam(GameParams::SoundDisabled)
        .Subscribe([this](const bool& disabled) { ApplySoundDisabled(disabled); })
        .AddTo(_subscriptions);
}

void SoundManager::ApplySoundDisabled(bool disabled) {
    // Stored before the engine lookup, so one-shots obey the switch even when there is no engine
    // to take the volume.
    _isSoundDisabled = disabled;
    if (eng::Engine* engine = eng::Engine::Current()) {
        engine->GetSystem<eng::AudioSystem>().SetFloat("MasterVolume", disabled ? kMutedDb : kAudibleDb);
    }
}

// Only hits are cached: an unknown name walks the whole list again on each call, and empty
// references in the list are skipped.
eng::AudioClip* SoundManager::GetAudioClip(const std::string& clipName) {
    if (const auto cached = _clipCache.find(clipName); cached != _clipCache.end()) return cached->second;
    if (!Config) return nullptr;
    for (const eng::AssetRef<eng::AudioClip>& clip : Config->AudioClips) {
        if (clip && clip->Name() == clipName) {
            _clipCache.emplace(clipName, clip.Get());
            return clip.Get();
        }
    }
    return nullptr;
}

void SoundManager::PlaySound(const std::string& clipName) {
    if (_isSoundDisabled) return;
    if (eng::AudioClip* clip = GetAudioClip(clipName)) PlayClip(*clip);
}

void SoundManager::PlayClip(const eng::AudioClip& clip) {
    // Repeated from PlaySound because PlayClip is public and can be called directly.
    if (_isSoundDisabled) return;
    if (eng::AudioSource* source = SoundsSource()) source->PlayOneShot(clip);
}

void SoundManager::PlayMusic(const std::string& clipName) {
    eng::AudioSource* source = MusicSource(clipName);
    if (!source) return;
    source->SetClip(GetAudioClip(clipName));
    source->Play();
}

void SoundManager::StopMusic(const std::string& clipName) {
    // MusicSource creates the source when the name has none, so stopping music that never played
    // still adds one.
    if (eng::AudioSource* source = MusicSource(clipName)) source->Stop();
}

eng::AudioSource* SoundManager::SoundsSource() {
    if (!_soundsSource) {
        eng::AudioSource* source = GameObject().AddComponent<eng::AudioSource>();
        // The group is read once, at creation; a configuration set later does not reroute an
        // existing source.
        source->SetOutputGroup(Config ? Config->SoundsMixerGroup : eng::AudioGroup::Sounds);
        _soundsSource.Reset(source);
    }
    return _soundsSource.Get();
}

eng::AudioSource* SoundManager::MusicSource(const std::string& clipName) {
    // Indexing adds an empty slot for a new name, and the reference lets the new source be stored
    // straight into the map.
    eng::Ref<eng::AudioSource>& slot = _musicSources[clipName];
    if (!slot) {
        // Stays enabled while muted: the mixer alone silences it, so unmuting brings it back.
        eng::AudioSource* source = GameObject().AddComponent<eng::AudioSource>();
        source->SetOutputGroup(Config ? Config->MusicMixerGroup : eng::AudioGroup::Music);
        source->SetLoop(true);
        slot.Reset(source);
    }
    return slot.Get();
}

}  // namespace game
