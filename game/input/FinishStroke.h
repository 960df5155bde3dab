// The stroke a finger draws from the soldier to the finish: the navigation
// path between them, projected through the game camera into screen points a
// fixed length of ground apart, every corner included. The bot draws it to win;
// the monkey draws it now and then so that its runs reach play and the level end.
#pragma once

#include <vector>

#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace game {

class GameManager;

class FinishStroke {
public:
    struct Stroke {
        std::vector<eng::Vector2> points;  ///< Pixels, bottom-left origin; empty: no stroke.
        size_t corners = 0;                ///< Corners of the navigation path it follows.
    };

    /// The session's current soldier's stroke to its chunk's finish, points spacing metres of
    /// ground apart; where the mesh stops short it goes on straight at the finish. Empty without a
    /// soldier, a finish, a navigation mesh around them or a camera that sees it all.
    /// [Limit: spacing > 0] [Units: m]
    static Stroke FromSoldier(const GameManager& manager, float spacing);
    /// Screen points along the ground points, spacing metres apart; empty when one is behind the
    /// camera. [Limit: spacing > 0] [Units: m]
    static std::vector<eng::Vector2> Through(const std::vector<eng::Vector3>& corners, float spacing);
};

}  // namespace game
