// A popup told apart from the others only by its type: the squad view of the menu.
// Its content is authored in its template.
#pragma once

#include "game/ui/PopupBase.h"

namespace game {

class SquadPopup final : public PopupBase {};

}  // namespace game
