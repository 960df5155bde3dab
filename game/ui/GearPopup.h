// A popup told apart from the others only by its type: the gear (head and back) choice of the menu.
// Its content is authored in its template.
#pragma once

#include "game/ui/PopupBase.h"

namespace game {

class GearPopup final : public PopupBase {};

}  // namespace game
