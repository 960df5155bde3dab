// Plays the game's one-shot sounds and looping music by clip name and mutes everything while the
// player has sound switched off. One-shots share one source on the sounds group; each music name
// gets its own looping source on the music group, created on first use and kept for the scene.
// The mute moves only the master volume of the mixer: music keeps running silently underneath,
// so it is heard again the moment sound comes back.
#pragma once

#include <map>
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/AssetRef.h"
#include "engine/core/Ref.h"
#include "engine/rx/SubscriptionGroup.h"
#include "game/core/Singleton.h"
#include "game/services/SoundConfig.h"

namespace game {

class SoundManager : public Singleton<SoundManager> {
public:
    /// Master volume while sound is switched off, and while it is on. [Units: dB]
    static constexpr float kMutedDb = -80.0f;
    static constexpr float kAudibleDb = 0.0f;

    void Reflect(eng::Fields& f) override { f("Config", Config); }
    void OnCreate() override;
    void OnStart() override;
    void OnDestroy() override;

    /// Plays the named clip once; nothing while sound is off or when no clip has the name.
    void PlaySound(const std::string& clipName);
    /// Starts the named clip looping on its own source, restarting it when it already plays.
    /// An unknown name leaves that source running without a clip.
    void PlayMusic(const std::string& clipName);
    void StopMusic(const std::string& clipName);
    /// The clip of that name, or nullptr.
    eng::AudioClip* GetAudioClip(const std::string& clipName);
    /// Plays a clip once on the sounds source; nothing while sound is off.
    void PlayClip(const eng::AudioClip& clip);

    bool IsSoundDisabled() const { return _isSoundDisabled; }
    /// The configuration asset, or nullptr when none is set.
    const SoundConfig* GetConfig() const { return Config.Get(); }
    /// How many music sources exist (one per music name ever played or stopped).
    int MusicSourceCount() const { return static_cast<int>(_musicSources.size()); }

    eng::AssetRef<SoundConfig> Config;

private:
    void FollowSoundSwitch();
    void ApplySoundDisabled(bool disabled);
    eng::AudioSource* SoundsSource();
    eng::AudioSource* MusicSource(const std::string& clipName);

    eng::Ref<eng::AudioSource> _soundsSource;
    std::map<std::string, eng::Ref<eng::AudioSource>> _musicSources;
    bool _isSoundDisabled = false;
    bool _followsSwitch = false;
    eng::SubscriptionGroup _subscriptions;
    /// Clips of the config's AssetRefs; assets live as long as the asset database, so these stay valid.
    std::map<std::string, eng::AudioClip*> _clipCache;
};

}  // namespace game
