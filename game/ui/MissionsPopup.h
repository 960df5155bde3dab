// A popup told apart from the others only by its type: the missions list.
// Its content is authored in its template.
#pragma once

#include "game/ui/PopupBase.h"

namespace game {

class MissionsPopup final : public PopupBase {};

}  // namespace game
