// Draws the accepted path the soldier walks; it shrinks from its start as he
// reaches its points.
#pragma once

#include "game/input/SplineDrawerBase.h"

namespace game {

class PathDrawer : public SplineDrawerBase {
public:
    void OnCreate() override;
};

}  // namespace game
