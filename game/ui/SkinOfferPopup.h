// A popup told apart from the others only by its type: the skin offer.
// Its content is authored in its template.
#pragma once

#include "game/ui/PopupBase.h"

namespace game {

class SkinOfferPopup final : public PopupBase {};

}  // namespace game
