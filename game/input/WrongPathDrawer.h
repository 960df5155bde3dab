// Shows the previous attempt's path again while the next one is drawn (after a
// failed attempt; a win clears it). Points are kept relative to the chunk.
#pragma once

#include "engine/math/Vector3.h"
#include "game/input/SplineDrawerBase.h"

namespace game {

class WrongPathDrawer : public SplineDrawerBase {
public:
    void OnCreate() override;

private:
    void Redraw();

    eng::Vector3 _chunkPos = eng::Vector3::Zero();
};

}  // namespace game
