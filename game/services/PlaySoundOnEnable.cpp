/*
 * Ties the playing and stopping of the base class to the component's enabling and disabling.
 */
#include "game/services/PlaySoundOnEnable.h"

#include "engine/core/Fields.h"

namespace game {

void PlaySoundOnEnable::Reflect(eng::Fields& f) {
    PlaySoundBase::Reflect(f);
    f("_stopOnDisable", _stopOnDisable);
}

void PlaySoundOnEnable::OnDisable() {
    if (_stopOnDisable) Stop();
}

}  // namespace game
