// A popup told apart from the others only by its type: the weapons choice of the menu (the guns state).
// Its content is authored in its template.
#pragma once

#include "game/ui/PopupBase.h"

namespace game {

class WeaponsPopup final : public PopupBase {};

}  // namespace game
