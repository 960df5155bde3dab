/*
 * Passes length, angle and smoothing work to the shared detail helpers; only the signed angle and
 * the reflection are computed here.
 */
#include "engine/math/Vector2.h"

#include "engine/math/VectorOps.h"

namespace eng {

Vector2 Vector2::Normalized() const {
    return detail::Normalized(*this);
}

Vector2 Vector2::MoveTowards(Vector2 current, Vector2 target, float maxDistanceDelta) {
    return detail::MoveTowards(current, target, maxDistanceDelta);
}

Vector2 Vector2::ClampMagnitude(Vector2 v, float maxLength) {
    return detail::ClampMagnitude(v, maxLength);
}

float Vector2::Angle(Vector2 from, Vector2 to) {
    return detail::Angle(from, to);
}

float Vector2::SignedAngle(Vector2 from, Vector2 to) {
    // The 2D cross product picks the side: from (1, 0) to (0, 1) it is 1, giving +90.
    return Angle(from, to) * Mathf::Sign(from.x * to.y - from.y * to.x);
}

Vector2 Vector2::Reflect(Vector2 direction, Vector2 normal) {
    // Expects a unit normal: (1, -1) against (0, 1) has dot -1 and becomes (1, 1).
    return direction - normal * (2.0f * Dot(normal, direction));
}

Vector2 Vector2::SmoothDamp(Vector2 current, Vector2 target, Vector2& velocity, float smoothTime,
                            float deltaTime, float maxSpeed) {
    return detail::SmoothDamp(current, target, velocity, smoothTime, deltaTime, maxSpeed);
}

}  // namespace eng
