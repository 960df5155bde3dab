// Whether a collider belongs to the player: a component of the registered type
// "Player" (the soldier, or anything derived from it) is on the collider's own
// object or on the object of the rigid body it moves with.
#pragma once

namespace eng {
class Collider;
}

namespace game {

class PlayerCheck {
public:
    static bool IsPlayer(const eng::Collider& collider);
};

}  // namespace game
