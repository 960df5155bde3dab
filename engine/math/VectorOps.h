#pragma once
// Internal: the vector algorithms Vector2 and Vector3 share, written once over the vector type.
// Include only from this module's .cpp files.

#include <cmath>

#include "engine/math/Mathf.h"

namespace eng::detail {

template <typename V>
V Normalized(const V& v) {
    const float len = std::sqrt(v.SqrMagnitude());
    return len > 1e-5f ? v / len : V{};
}

template <typename V>
V MoveTowards(const V& current, const V& target, float maxDistanceDelta) {
    const V d = target - current;
    const float sq = d.SqrMagnitude();
    if (sq == 0.0f || (maxDistanceDelta >= 0.0f && sq <= maxDistanceDelta * maxDistanceDelta)) return target;
    return current + d / std::sqrt(sq) * maxDistanceDelta;
}

template <typename V>
V ClampMagnitude(const V& v, float maxLength) {
    const float sq = v.SqrMagnitude();
    if (sq <= maxLength * maxLength) return v;
    return v / std::sqrt(sq) * maxLength;
}

template <typename V>
float Angle(const V& from, const V& to) {
    const float denom = std::sqrt(from.SqrMagnitude() * to.SqrMagnitude());
    if (denom < 1e-15f) return 0.0f;
    return std::acos(Mathf::Clamp(V::Dot(from, to) / denom, -1.0f, 1.0f)) * Mathf::Rad2Deg;
}

// The critically damped spring of Mathf::SmoothDamp applied to the vector as a whole.
template <typename V>
V SmoothDamp(const V& current, const V& target, V& velocity, float smoothTime, float deltaTime,
             float maxSpeed) {
    if (!(deltaTime > 0.0f)) return current;
    smoothTime = std::fmax(1e-4f, smoothTime);
    const float omega = 2.0f / smoothTime;
    const float x = omega * deltaTime;
    const float k = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    const float maxChange = std::fmax(0.0f, maxSpeed) * smoothTime;
    V change = current - target;
    const float sq = change.SqrMagnitude();
    if (sq > maxChange * maxChange) change = change / std::sqrt(sq) * maxChange;
    const V goal = current - change;  // the target as seen through the speed limit
    const V tmp = (velocity + change * omega) * deltaTime;
    velocity = (velocity - tmp * omega) * k;
    V result = goal + (change + tmp) * k;
    // Passing the real target along the approach direction means stopping on it.
    if (V::Dot(target - current, result - target) > 0.0f) {
        result = target;
        velocity = V{};
    }
    return result;
}

}  // namespace eng::detail
