/*
 * Forwards the component's clip name to the sound manager, with _loop choosing between music and a
 * one-shot. Without a manager, playing and stopping do nothing.
 */
#include "game/services/PlaySoundBase.h"

#include "engine/core/Fields.h"
#include "game/services/SoundManager.h"

namespace game {

void PlaySoundBase::Reflect(eng::Fields& f) {
    f("_clipName", _clipName);
    f("_loop", _loop);
}

void PlaySoundBase::Play() {
    SoundManager* sound = SoundManager::Instance();
    if (!sound) return;
    if (_loop)
        sound->PlayMusic(_clipName);
    else
        sound->PlaySound(_clipName);
}

void PlaySoundBase::Stop() {
    // Reaches only the looping source of this name, so a one-shot is not cut short.
    if (SoundManager* sound = SoundManager::Instance()) sound->StopMusic(_clipName);
}

}  // namespace game
