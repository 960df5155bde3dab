// A half-line in world space, as cameras cast them through the screen.
#pragma once

#include "engine/math/Vector3.h"

namespace eng {

struct Ray {
    Vector3 origin;
    Vector3 direction;  ///< Unit length when made by Camera.

    Vector3 GetPoint(float distance) const { return origin + direction * distance; }
};

}  // namespace eng
