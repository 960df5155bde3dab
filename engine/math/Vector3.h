#pragma once
// 3D float vector for positions, directions and scales. Axes: +X right, +Y up, +Z forward, a
// left-handed frame; Cross(Right, Up) == Forward.

#include <cmath>

#include "engine/math/Mathf.h"
#include "engine/math/Vector2.h"

namespace eng {

struct Vector3 {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;

    constexpr Vector3() = default;
    constexpr Vector3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}
    /// (v.x, v.y, 0).
    explicit constexpr Vector3(Vector2 v) : x(v.x), y(v.y), z(0.0f) {}

    static constexpr Vector3 Zero() { return {0.0f, 0.0f, 0.0f}; }
    static constexpr Vector3 One() { return {1.0f, 1.0f, 1.0f}; }
    static constexpr Vector3 Up() { return {0.0f, 1.0f, 0.0f}; }
    static constexpr Vector3 Down() { return {0.0f, -1.0f, 0.0f}; }
    static constexpr Vector3 Left() { return {-1.0f, 0.0f, 0.0f}; }
    static constexpr Vector3 Right() { return {1.0f, 0.0f, 0.0f}; }
    static constexpr Vector3 Forward() { return {0.0f, 0.0f, 1.0f}; }
    static constexpr Vector3 Back() { return {0.0f, 0.0f, -1.0f}; }

    constexpr float operator[](int i) const { return i == 0 ? x : (i == 1 ? y : z); }  ///< 0 x, 1 y, else z.

    constexpr Vector3 operator+(Vector3 o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vector3 operator-(Vector3 o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr Vector3 operator-() const { return {-x, -y, -z}; }
    constexpr Vector3 operator*(float s) const { return {x * s, y * s, z * s}; }
    constexpr Vector3 operator/(float s) const { return {x / s, y / s, z / s}; }
    constexpr Vector3& operator+=(Vector3 o) { return *this = *this + o; }
    constexpr Vector3& operator-=(Vector3 o) { return *this = *this - o; }
    constexpr Vector3& operator*=(float s) { return *this = *this * s; }
    constexpr Vector3& operator/=(float s) { return *this = *this / s; }
    /// Exact comparison; use Distance or Mathf::Approximately for tolerance.
    constexpr bool operator==(const Vector3&) const = default;

    float Magnitude() const { return std::sqrt(x * x + y * y + z * z); }
    constexpr float SqrMagnitude() const { return x * x + y * y + z * z; }
    /// Unit vector in the same direction, or zero when shorter than 1e-5.
    Vector3 Normalized() const;
    void Normalize() { *this = Normalized(); }
    /// (x, z): the ground-plane part as a 2D vector.
    constexpr Vector2 XZ() const { return {x, z}; }

    static constexpr float Dot(Vector3 a, Vector3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
    static constexpr Vector3 Cross(Vector3 a, Vector3 b) {
        return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
    }
    static float Distance(Vector3 a, Vector3 b) { return (a - b).Magnitude(); }
    static constexpr Vector3 Lerp(Vector3 a, Vector3 b, float t) {
        return LerpUnclamped(a, b, Mathf::Clamp01(t));
    }
    static constexpr Vector3 LerpUnclamped(Vector3 a, Vector3 b, float t) { return a + (b - a) * t; }
    /// Steps current toward target by at most maxDistanceDelta (units).
    static Vector3 MoveTowards(Vector3 current, Vector3 target, float maxDistanceDelta);
    /// v shortened to maxLength when longer.
    static Vector3 ClampMagnitude(Vector3 v, float maxLength);
    /// Unsigned angle in degrees [0, 180]; 0 when either vector is (nearly) zero.
    static float Angle(Vector3 from, Vector3 to);
    /// Angle in degrees [-180, 180], positive when from -> to is a positive rotation about axis:
    /// SignedAngle(Forward, Right, Up) == 90.
    static float SignedAngle(Vector3 from, Vector3 to, Vector3 axis);
    /// v projected onto the line of onNormal; zero when onNormal is (nearly) zero.
    static Vector3 Project(Vector3 v, Vector3 onNormal);
    /// v minus its part along planeNormal.
    static Vector3 ProjectOnPlane(Vector3 v, Vector3 planeNormal);
    /// direction mirrored by the plane of unit normal.
    static constexpr Vector3 Reflect(Vector3 direction, Vector3 normal) {
        return direction - normal * (2.0f * Dot(normal, direction));
    }
    static constexpr Vector3 Scale(Vector3 a, Vector3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
    static Vector3 Min(Vector3 a, Vector3 b) {
        return {std::fmin(a.x, b.x), std::fmin(a.y, b.y), std::fmin(a.z, b.z)};
    }
    static Vector3 Max(Vector3 a, Vector3 b) {
        return {std::fmax(a.x, b.x), std::fmax(a.y, b.y), std::fmax(a.z, b.z)};
    }
    /// Mathf::SmoothDamp on the vector as a whole: maxSpeed limits the length of the step's
    /// velocity; never passes the target.
    static Vector3 SmoothDamp(Vector3 current, Vector3 target, Vector3& velocity, float smoothTime,
                              float deltaTime, float maxSpeed = Mathf::Infinity);
};

constexpr Vector3 operator*(float s, Vector3 v) {
    return v * s;
}

constexpr Vector2::Vector2(const Vector3& v) : x(v.x), y(v.y) {}

}  // namespace eng
