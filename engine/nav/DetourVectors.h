// Our vectors as Detour's float triples, and back. Vector3 is three packed
// floats, so a pointer to x is a Detour vector.
#pragma once

#include <cmath>

#include "engine/math/Vector3.h"

namespace eng::detour {

inline const float* Ptr(const Vector3& v) {
    return &v.x;
}
inline Vector3 ToVector(const float* p) {
    return {p[0], p[1], p[2]};
}
inline bool Finite(const Vector3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

}  // namespace eng::detour
