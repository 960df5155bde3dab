#pragma once
// Unit quaternion rotation. Left-handed frame (+X right, +Y up, +Z forward): a positive rotation
// about +Y turns +Z toward +X. Euler angles are degrees applied Z, then X, then Y:
// Euler(x, y, z) == AngleAxis(y, Up) * AngleAxis(x, Right) * AngleAxis(z, Forward).

#include "engine/math/Vector3.h"

namespace eng {

struct Quaternion {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float w = 1.0f;  ///< A default-constructed quaternion is the identity.

    constexpr Quaternion() = default;
    constexpr Quaternion(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}

    static constexpr Quaternion Identity() { return {0.0f, 0.0f, 0.0f, 1.0f}; }

    /// Composition: (a * b) rotates by b first, then by a.
    constexpr Quaternion operator*(const Quaternion& b) const {
        return {w * b.x + x * b.w + y * b.z - z * b.y, w * b.y + y * b.w + z * b.x - x * b.z,
                w * b.z + z * b.w + x * b.y - y * b.x, w * b.w - x * b.x - y * b.y - z * b.z};
    }
    /// Rotates a vector.
    Vector3 operator*(Vector3 v) const;
    /// Same rotation within a tolerance (dot > 1 - 1e-6). q and -q compare unequal.
    bool operator==(const Quaternion& o) const { return Dot(*this, o) > 1.0f - 1e-6f; }
    bool operator!=(const Quaternion& o) const { return !(*this == o); }

    /// Rotation by x degrees about Right, y about Up, z about Forward (applied z, x, y).
    static Quaternion Euler(float x, float y, float z);
    static Quaternion Euler(Vector3 degrees) { return Euler(degrees.x, degrees.y, degrees.z); }
    /// The Euler angles of this rotation, each in degrees [0, 360); Euler(q.EulerAngles()) == q.
    /// At x = 90 or 270 (gimbal lock) z is reported as 0 and y carries the whole turn.
    Vector3 EulerAngles() const;
    /// Rotation of angle degrees about axis (need not be unit; a zero axis gives identity).
    static Quaternion AngleAxis(float angle, Vector3 axis);
    /// Angle in degrees [0, 180] (the shorter way round) and unit axis; identity gives 0 and Right.
    void ToAngleAxis(float& angle, Vector3& axis) const;
    /// Rotation whose Forward is `forward` and whose Up is as close to `up` as possible. A zero
    /// forward gives identity; forward parallel to up gives the shortest turn from Forward.
    static Quaternion LookRotation(Vector3 forward, Vector3 up = Vector3::Up());
    /// Rotation taking Right, Up, Forward onto the given orthonormal axes (a rotation matrix's
    /// columns); the axes must form a left-handed frame, as Cross(right, up) == forward.
    static Quaternion FromBasis(Vector3 right, Vector3 up, Vector3 forward);
    /// Shortest rotation taking direction from to direction to (identity if either is zero).
    static Quaternion FromToRotation(Vector3 from, Vector3 to);
    static Quaternion Inverse(const Quaternion& q);
    /// Unit-length copy; identity when the length is (nearly) zero.
    Quaternion Normalized() const;
    void Normalize() { *this = Normalized(); }

    static constexpr float Dot(const Quaternion& a, const Quaternion& b) {
        return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
    }
    /// Angle in degrees [0, 180] between two rotations.
    static float Angle(const Quaternion& a, const Quaternion& b);
    /// Spherical interpolation along the shorter arc; t clamped to [0, 1].
    static Quaternion Slerp(const Quaternion& a, const Quaternion& b, float t);
    static Quaternion SlerpUnclamped(const Quaternion& a, const Quaternion& b, float t);
    /// Component lerp along the shorter arc, normalised; t clamped to [0, 1]. Cheaper than Slerp.
    static Quaternion Lerp(const Quaternion& a, const Quaternion& b, float t);
    static Quaternion LerpUnclamped(const Quaternion& a, const Quaternion& b, float t);
    /// Turns from toward to by at most maxDegreesDelta (reaches to exactly when within it).
    static Quaternion RotateTowards(const Quaternion& from, const Quaternion& to, float maxDegreesDelta);
};

}  // namespace eng
