#pragma once
// Tolerant comparisons of math types for the math tests.

#include <gtest/gtest.h>

#include <cmath>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace eng::test {

inline ::testing::AssertionResult Near(Vector3 a, Vector3 b, float tol = 1e-4f) {
    if (Vector3::Distance(a, b) <= tol) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << a.x << ", " << a.y << ", " << a.z << ") vs (" << b.x
                                         << ", " << b.y << ", " << b.z << ")";
}

// Same rotation: q and -q are the same rotation.
inline ::testing::AssertionResult SameRotation(const Quaternion& a, const Quaternion& b, float tol = 1e-5f) {
    if (std::fabs(Quaternion::Dot(a, b)) >= 1.0f - tol) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "(" << a.x << ", " << a.y << ", " << a.z << ", " << a.w << ") vs (" << b.x << ", " << b.y
           << ", " << b.z << ", " << b.w << ")";
}

}  // namespace eng::test
