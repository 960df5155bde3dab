#include "engine/math/Quaternion.h"

#include <cmath>

namespace eng {

namespace {

constexpr double kDeg2Rad = 3.14159265358979323846 / 180.0;
constexpr double kRad2Deg = 180.0 / 3.14159265358979323846;

// Degrees wrapped into [0, 360); a value that rounds up to 360 in float reads 0.
float WrapDegrees(double deg) {
    double r = std::fmod(deg, 360.0);
    if (r < 0.0) r += 360.0;
    const auto f = static_cast<float>(r);
    return f >= 360.0f ? 0.0f : f;
}

Quaternion Negated(const Quaternion& q) {
    return {-q.x, -q.y, -q.z, -q.w};
}

}  // namespace

Vector3 Quaternion::operator*(Vector3 v) const {
    // v + 2w(u x v) + 2u x (u x v), u the vector part: q v q* without building a matrix.
    const Vector3 u{x, y, z};
    const Vector3 t = Vector3::Cross(u, v) * 2.0f;
    return v + t * w + Vector3::Cross(u, t);
}

Quaternion Quaternion::Euler(float ex, float ey, float ez) {
    return AngleAxis(ey, Vector3::Up()) * AngleAxis(ex, Vector3::Right()) * AngleAxis(ez, Vector3::Forward());
}

Vector3 Quaternion::EulerAngles() const {
    const Quaternion q = Normalized();
    const double qx = q.x, qy = q.y, qz = q.z, qw = q.w;
    // Rotation-matrix entries m<row><col> of R = Ry * Rx * Rz: m12 = -sin(x), and column 2 is
    // (sin y, -, cos y) * cos(x).
    const double m00 = 1.0 - 2.0 * (qy * qy + qz * qz);
    const double m01 = 2.0 * (qx * qy - qw * qz);
    const double m02 = 2.0 * (qx * qz + qw * qy);
    const double m12 = 2.0 * (qy * qz - qw * qx);
    const double m20 = 2.0 * (qx * qz - qw * qy);
    const double m21 = 2.0 * (qy * qz + qw * qx);
    const double m22 = 1.0 - 2.0 * (qx * qx + qy * qy);
    const double cosX = std::sqrt(m02 * m02 + m22 * m22);
    const double ax = std::atan2(-m12, cosX);
    double ay, az;
    if (cosX > 1e-6) {
        ay = std::atan2(m02, m22);
        // z from Ry(y)^T * R = Rx * Rz, whose first row (cos z, -sin z, 0) does not involve x.
        // Taking z relative to the y just found keeps the pair consistent near x = +-90, where
        // each alone is poorly determined.
        const double cy = std::cos(ay), sy = std::sin(ay);
        az = std::atan2(-(cy * m01 - sy * m21), cy * m00 - sy * m20);
    } else {
        // Gimbal lock: only y - z (or y + z) is defined; report it all as y.
        ay = std::atan2(-m20, m00);
        az = 0.0;
    }
    return {WrapDegrees(ax * kRad2Deg), WrapDegrees(ay * kRad2Deg), WrapDegrees(az * kRad2Deg)};
}

Quaternion Quaternion::AngleAxis(float angle, Vector3 axis) {
    const Vector3 n = axis.Normalized();
    if (n == Vector3::Zero()) return Identity();
    const double half = angle * kDeg2Rad * 0.5;
    const auto s = static_cast<float>(std::sin(half));
    return {n.x * s, n.y * s, n.z * s, static_cast<float>(std::cos(half))};
}

void Quaternion::ToAngleAxis(float& angle, Vector3& axis) const {
    Quaternion q = Normalized();
    if (q.w < 0.0f) q = Negated(q);
    const Vector3 v{q.x, q.y, q.z};
    const float len = v.Magnitude();
    if (len < 1e-7f) {
        angle = 0.0f;
        axis = Vector3::Right();
        return;
    }
    angle =
        static_cast<float>(2.0 * std::atan2(static_cast<double>(len), static_cast<double>(q.w)) * kRad2Deg);
    axis = v / len;
}

Quaternion Quaternion::FromBasis(Vector3 r, Vector3 u, Vector3 f) {
    // Shepperd's method: divide by the largest of the four candidates to stay accurate.
    const float m00 = r.x, m10 = r.y, m20 = r.z;
    const float m01 = u.x, m11 = u.y, m21 = u.z;
    const float m02 = f.x, m12 = f.y, m22 = f.z;
    const float trace = m00 + m11 + m22;
    Quaternion q;
    if (trace > 0.0f) {
        const float s = std::sqrt(trace + 1.0f) * 2.0f;
        q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25f * s};
    } else if (m00 > m11 && m00 > m22) {
        const float s = std::sqrt(1.0f + m00 - m11 - m22) * 2.0f;
        q = {0.25f * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
    } else if (m11 > m22) {
        const float s = std::sqrt(1.0f + m11 - m00 - m22) * 2.0f;
        q = {(m01 + m10) / s, 0.25f * s, (m12 + m21) / s, (m02 - m20) / s};
    } else {
        const float s = std::sqrt(1.0f + m22 - m00 - m11) * 2.0f;
        q = {(m02 + m20) / s, (m12 + m21) / s, 0.25f * s, (m10 - m01) / s};
    }
    return q.Normalized();
}

Quaternion Quaternion::LookRotation(Vector3 forward, Vector3 up) {
    const Vector3 f = forward.Normalized();
    if (f == Vector3::Zero()) return Identity();
    Vector3 r = Vector3::Cross(up.Normalized(), f);
    // Looking along up (or with no up) leaves the roll undefined: take the shortest turn instead.
    if (r.SqrMagnitude() < 1e-12f) return FromToRotation(Vector3::Forward(), f);
    r = r.Normalized();
    return FromBasis(r, Vector3::Cross(f, r), f);
}

Quaternion Quaternion::FromToRotation(Vector3 from, Vector3 to) {
    const Vector3 a = from.Normalized();
    const Vector3 b = to.Normalized();
    if (a == Vector3::Zero() || b == Vector3::Zero()) return Identity();
    const float d = Vector3::Dot(a, b);
    if (d >= 1.0f - 1e-7f) return Identity();
    if (d <= -1.0f + 1e-6f) {
        // Opposite directions: half a turn about any axis perpendicular to a.
        Vector3 axis = Vector3::Cross(Vector3::Right(), a);
        if (axis.SqrMagnitude() < 1e-6f) axis = Vector3::Cross(Vector3::Up(), a);
        return AngleAxis(180.0f, axis);
    }
    const Vector3 c = Vector3::Cross(a, b);
    return Quaternion{c.x, c.y, c.z, 1.0f + d}.Normalized();
}

Quaternion Quaternion::Inverse(const Quaternion& q) {
    const float n = Dot(q, q);
    if (n < 1e-20f) return Identity();
    return {-q.x / n, -q.y / n, -q.z / n, q.w / n};
}

Quaternion Quaternion::Normalized() const {
    const float len = std::sqrt(Dot(*this, *this));
    if (len < 1e-5f) return Identity();
    return {x / len, y / len, z / len, w / len};
}

float Quaternion::Angle(const Quaternion& a, const Quaternion& b) {
    // The relative rotation's half-angle by atan2 stays accurate for tiny angles, where acos of
    // the dot product would round to 0.
    const Quaternion d = Inverse(a.Normalized()) * b.Normalized();
    const double s = std::sqrt(static_cast<double>(d.x) * d.x + static_cast<double>(d.y) * d.y +
                               static_cast<double>(d.z) * d.z);
    return static_cast<float>(2.0 * std::atan2(s, std::fabs(static_cast<double>(d.w))) * kRad2Deg);
}

Quaternion Quaternion::Slerp(const Quaternion& a, const Quaternion& b, float t) {
    return SlerpUnclamped(a, b, Mathf::Clamp01(t));
}

Quaternion Quaternion::SlerpUnclamped(const Quaternion& a, const Quaternion& b, float t) {
    Quaternion to = b;
    double d = Dot(a, b);
    if (d < 0.0) {
        to = Negated(b);
        d = -d;
    }
    if (d > 0.9999) return LerpUnclamped(a, to, t);  // nearly equal: the arc is a line
    const double theta = std::acos(d > 1.0 ? 1.0 : d);
    const double sinTheta = std::sin(theta);
    const auto wa = static_cast<float>(std::sin((1.0 - t) * theta) / sinTheta);
    const auto wb = static_cast<float>(std::sin(t * theta) / sinTheta);
    return Quaternion{a.x * wa + to.x * wb, a.y * wa + to.y * wb, a.z * wa + to.z * wb, a.w * wa + to.w * wb}
        .Normalized();
}

Quaternion Quaternion::Lerp(const Quaternion& a, const Quaternion& b, float t) {
    return LerpUnclamped(a, b, Mathf::Clamp01(t));
}

Quaternion Quaternion::LerpUnclamped(const Quaternion& a, const Quaternion& b, float t) {
    const Quaternion to = Dot(a, b) < 0.0f ? Negated(b) : b;
    return Quaternion{a.x + (to.x - a.x) * t, a.y + (to.y - a.y) * t, a.z + (to.z - a.z) * t,
                      a.w + (to.w - a.w) * t}
        .Normalized();
}

Quaternion Quaternion::RotateTowards(const Quaternion& from, const Quaternion& to, float maxDegreesDelta) {
    const float angle = Angle(from, to);
    if (angle == 0.0f) return to;
    const float t = maxDegreesDelta / angle;
    if (t >= 1.0f) return to;
    return SlerpUnclamped(from, to, t);
}

}  // namespace eng
