// The stage outro: a plain screen whose content is all authored.
#pragma once

#include "game/ui/ScreenBase.h"

namespace game {

class StageEndScreen final : public ScreenBase {};

}  // namespace game
