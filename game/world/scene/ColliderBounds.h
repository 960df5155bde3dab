// The world box around every collider of an object and its descendants
// (enabled or not, active or not): the ground a navigation-mesh rebuild for
// that object has to cover.
#pragma once

#include "engine/math/Bounds.h"

namespace eng {
class GameObject;
}

namespace game {

/// False (bounds untouched) when the object and its descendants have no collider.
bool ColliderBounds(const eng::GameObject& root, eng::Bounds& bounds);

}  // namespace game
