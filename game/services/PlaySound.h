// Plays its clip when something calls Play (an authored event, an animation, code).
#pragma once

#include "game/services/PlaySoundBase.h"

namespace game {

class PlaySound : public PlaySoundBase {};

}  // namespace game
