// The game's sound set and where it is routed: every clip a manager may play by name, the name of
// the button-click sound, and the mixer groups the sounds, the music and the master mute use.
#pragma once

#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/core/AssetRef.h"
#include "engine/core/Fields.h"

namespace game {

/// Names of the clips the game plays on its own events.
struct GameEventClipNames {
    std::string ButtonClick;  ///< Played by menu buttons that have no sound component of their own.

    void Reflect(eng::Fields& f) { f("ButtonClick", ButtonClick); }
};

struct SoundConfig {
    GameEventClipNames GameClipNames;
    /// Looked up by clip name (the sound file's stem); the first clip of a name wins.
    std::vector<eng::AssetRef<eng::AudioClip>> AudioClips;
    /// The group whose "MasterVolume" the sound switch moves. The engine has one mixer, so the
    /// group stands for it.
    eng::AudioGroup MasterMixerGroup = eng::AudioGroup::Master;
    eng::AudioGroup SoundsMixerGroup = eng::AudioGroup::Sounds;
    eng::AudioGroup MusicMixerGroup = eng::AudioGroup::Music;

    void Reflect(eng::Fields& f) {
        f("GameClipNames", GameClipNames);
        f("AudioClips", AudioClips);
        f("MasterMixerGroup", MasterMixerGroup);
        f("SoundsMixerGroup", SoundsMixerGroup);
        f("MusicMixerGroup", MusicMixerGroup);
    }
};

}  // namespace game
