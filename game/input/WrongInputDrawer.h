// Draws the red segment from the chain's end to the finger while the finger is
// over a spot the chain cannot reach.
#pragma once

#include "game/input/SplineDrawerBase.h"

namespace game {

class WrongInputDrawer : public SplineDrawerBase {
public:
    void OnCreate() override;

private:
    void Redraw();
};

}  // namespace game
