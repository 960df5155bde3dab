/*
 * Builds transform, view and projection matrices, applies them to points and takes them apart
 * again. Vectors are columns, so in a * b the matrix b acts first, and translation sits in the
 * fourth column. LookAt puts the view direction on +z, the axis Perspective divides by. Inverse
 * and Determinant share one cofactor pass, and Rotation relies on the lengths and mirror sign from
 * LossyScale.
 */
#include "engine/math/Matrix4x4.h"

#include <cmath>

namespace eng {

namespace {

Vector3 Column(const Matrix4x4& a, int col) {
    return {a(0, col), a(1, col), a(2, col)};
}

void SetColumn(Matrix4x4& a, int col, Vector3 v) {
    a(0, col) = v.x;
    a(1, col) = v.y;
    a(2, col) = v.z;
}

// Cofactor expansion over 2x2 sub-determinants of the top and bottom row pairs. Works in double so
// that near-singular world matrices keep their precision; the layout does not matter because the
// inverse of the transpose is the transpose of the inverse.
struct Cofactors {
    // Adjugate, not yet divided by det; Inverse does that.
    double inv[16];
    double det;
};

Cofactors ComputeCofactors(const float* f) {
    double a[16];
    for (int i = 0; i < 16; ++i)
        a[i] = f[i];
    // s0 to s5 are 2x2 minors of elements 0 to 7 and c0 to c5 those of 8 to 15; det and the inv
    // entries reuse them. For a diagonal of 2, 4, 5, 1: s0 = 8, c5 = 5, det = 40 and inv[0] = 20,
    // so the inverse starts with 0.5.
    const double s0 = a[0] * a[5] - a[4] * a[1];
    const double s1 = a[0] * a[6] - a[4] * a[2];
    const double s2 = a[0] * a[7] - a[4] * a[3];
    const double s3 = a[1] * a[6] - a[5] * a[2];
    const double s4 = a[1] * a[7] - a[5] * a[3];
    const double s5 = a[2] * a[7] - a[6] * a[3];
    const double c5 = a[10] * a[15] - a[14] * a[11];
    const double c4 = a[9] * a[15] - a[13] * a[11];
    const double c3 = a[9] * a[14] - a[13] * a[10];
    const double c2 = a[8] * a[15] - a[12] * a[11];
    const double c1 = a[8] * a[14] - a[12] * a[10];
    const double c0 = a[8] * a[13] - a[12] * a[9];
    Cofactors r;
    r.det = s0 * c5 - s1 * c4 + s2 * c3 + s3 * c2 - s4 * c1 + s5 * c0;
    r.inv[0] = a[5] * c5 - a[6] * c4 + a[7] * c3;
    r.inv[1] = -a[1] * c5 + a[2] * c4 - a[3] * c3;
    r.inv[2] = a[13] * s5 - a[14] * s4 + a[15] * s3;
    r.inv[3] = -a[9] * s5 + a[10] * s4 - a[11] * s3;
    r.inv[4] = -a[4] * c5 + a[6] * c2 - a[7] * c1;
    r.inv[5] = a[0] * c5 - a[2] * c2 + a[3] * c1;
    r.inv[6] = -a[12] * s5 + a[14] * s2 - a[15] * s1;
    r.inv[7] = a[8] * s5 - a[10] * s2 + a[11] * s1;
    r.inv[8] = a[4] * c4 - a[5] * c2 + a[7] * c0;
    r.inv[9] = -a[0] * c4 + a[1] * c2 - a[3] * c0;
    r.inv[10] = a[12] * s4 - a[13] * s2 + a[15] * s0;
    r.inv[11] = -a[8] * s4 + a[9] * s2 - a[11] * s0;
    r.inv[12] = -a[4] * c3 + a[5] * c1 - a[6] * c0;
    r.inv[13] = a[0] * c3 - a[1] * c1 + a[2] * c0;
    r.inv[14] = -a[12] * s3 + a[13] * s1 - a[14] * s0;
    r.inv[15] = a[8] * s3 - a[9] * s1 + a[10] * s0;
    return r;
}

}  // namespace

Matrix4x4 Matrix4x4::TRS(Vector3 position, const Quaternion& rotation, Vector3 scale) {
    Matrix4x4 r;
    // Each column is a rotated axis times its scale, so a point is scaled, then rotated, then
    // moved: with no rotation, scale 2 and position 10, x = 1 lands on 12. SetColumn leaves the
    // bottom row as the default constructor made it.
    SetColumn(r, 0, rotation * Vector3::Right() * scale.x);
    SetColumn(r, 1, rotation * Vector3::Up() * scale.y);
    SetColumn(r, 2, rotation * Vector3::Forward() * scale.z);
    SetColumn(r, 3, position);
    return r;
}

Matrix4x4 Matrix4x4::Translate(Vector3 offset) {
    return TRS(offset, Quaternion::Identity(), Vector3::One());
}
Matrix4x4 Matrix4x4::Rotate(const Quaternion& rotation) {
    return TRS(Vector3::Zero(), rotation, Vector3::One());
}
Matrix4x4 Matrix4x4::Scale(Vector3 scale) {
    return TRS(Vector3::Zero(), Quaternion::Identity(), scale);
}

Matrix4x4 Matrix4x4::Perspective(float fovDeg, float aspect, float near, float far) {
    const float f = 1.0f / std::tan(fovDeg * Mathf::Deg2Rad * 0.5f);
    // Starting from Zero keeps r(3,3) at 0, so w_clip is z alone.
    Matrix4x4 r = Zero();
    r(0, 0) = f / aspect;
    r(1, 1) = f;
    // z_clip = a*z + b, w_clip = z: z/w is -1 at z = near and +1 at z = far.
    r(2, 2) = (far + near) / (far - near);
    // near = 1 and far = 3 give a = 2 and b = -3: z = 1 maps to -1 / 1 and z = 3 to 3 / 3. The two
    // must differ.
    r(2, 3) = -2.0f * far * near / (far - near);
    r(3, 2) = 1.0f;
    return r;
}

Matrix4x4 Matrix4x4::Ortho(float left, float right, float bottom, float top, float near, float far) {
    Matrix4x4 r;
    r(0, 0) = 2.0f / (right - left);
    // Moves the middle of the range to 0: left = 0 and right = 800 send 0 to -1 and 800 to 1.
    r(0, 3) = -(right + left) / (right - left);
    r(1, 1) = 2.0f / (top - bottom);
    r(1, 3) = -(top + bottom) / (top - bottom);
    r(2, 2) = 2.0f / (far - near);
    r(2, 3) = -(far + near) / (far - near);
    return r;
}

Matrix4x4 Matrix4x4::LookAt(Vector3 eye, Vector3 target, Vector3 up) {
    const Quaternion rot = Quaternion::LookRotation(target - eye, up);
    // Inverse of a rigid transform: transposed rotation, then the eye moved to the origin.
    Matrix4x4 r;
    const Vector3 axes[3] = {rot * Vector3::Right(), rot * Vector3::Up(), rot * Vector3::Forward()};
    for (int row = 0; row < 3; ++row) {
        r(row, 0) = axes[row].x;
        r(row, 1) = axes[row].y;
        r(row, 2) = axes[row].z;
        // Minus the eye's coordinate along this axis, so the eye itself maps to 0.
        r(row, 3) = -Vector3::Dot(axes[row], eye);
    }
    return r;
}

Matrix4x4 Matrix4x4::operator*(const Matrix4x4& b) const {
    Matrix4x4 r = Zero();
    for (int col = 0; col < 4; ++col) {
        for (int row = 0; row < 4; ++row) {
            float sum = 0.0f;
            for (int k = 0; k < 4; ++k)
                sum += (*this)(row, k) * b(k, col);
            r(row, col) = sum;
        }
    }
    return r;
}

Matrix4x4 Matrix4x4::Inverse() const {
    const Cofactors c = ComputeCofactors(m);
    // A tolerance here would reject valid small scales: a uniform scale of 0.001 has a determinant
    // near 1e-9.
    if (c.det == 0.0 || !std::isfinite(c.det)) return Zero();
    Matrix4x4 r;
    for (int i = 0; i < 16; ++i)
        r.m[i] = static_cast<float>(c.inv[i] / c.det);
    return r;
}

float Matrix4x4::Determinant() const {
    return static_cast<float>(ComputeCofactors(m).det);
}

Matrix4x4 Matrix4x4::Transpose() const {
    Matrix4x4 r;
    for (int row = 0; row < 4; ++row)
        for (int col = 0; col < 4; ++col)
            r(row, col) = (*this)(col, row);
    return r;
}

Vector3 Matrix4x4::MultiplyPoint(Vector3 p) const {
    const Vector3 v = MultiplyPoint3x4(p);
    const float w = m[3] * p.x + m[7] * p.y + m[11] * p.z + m[15];
    // Points with w = 0 have no finite projection and come back undivided.
    return w != 0.0f ? v / w : v;
}

Vector3 Matrix4x4::MultiplyPoint3x4(Vector3 p) const {
    return MultiplyVector(p) + GetPosition();
}

Vector3 Matrix4x4::MultiplyVector(Vector3 v) const {
    return {m[0] * v.x + m[4] * v.y + m[8] * v.z, m[1] * v.x + m[5] * v.y + m[9] * v.z,
            m[2] * v.x + m[6] * v.y + m[10] * v.z};
}

Vector3 Matrix4x4::LossyScale() const {
    const Vector3 c0 = Column(*this, 0), c1 = Column(*this, 1), c2 = Column(*this, 2);
    // A negative triple product means an odd number of mirrored axes. The matrix cannot tell
    // which, so x takes the sign: scale (1, -1, 1) reads back as (-1, 1, 1).
    const float mirror = Vector3::Dot(Vector3::Cross(c0, c1), c2) < 0.0f ? -1.0f : 1.0f;
    return {c0.Magnitude() * mirror, c1.Magnitude(), c2.Magnitude()};
}

Quaternion Matrix4x4::Rotation() const {
    const Vector3 s = LossyScale();
    Vector3 axes[3] = {Column(*this, 0), Column(*this, 1), Column(*this, 2)};
    int zeroAxes = 0;
    for (int i = 0; i < 3; ++i) {
        const float len = s[i];
        if (std::fabs(len) < 1e-8f) {
            axes[i] = Vector3::Zero();
            ++zeroAxes;
        } else {
            // len is negative for a mirrored x, which turns the axes back into an unmirrored frame
            // that a quaternion can hold.
            axes[i] = axes[i] / len;
        }
    }
    // One direction alone does not fix a rotation.
    if (zeroAxes > 1) return Quaternion::Identity();
    // A flattened axis (scale 0) is rebuilt from the other two of the left-handed frame.
    if (axes[0] == Vector3::Zero()) axes[0] = Vector3::Cross(axes[1], axes[2]);
    // At most one axis is missing here, and the cyclic operand order matters: swapping the
    // operands would flip the rebuilt axis.
    if (axes[1] == Vector3::Zero()) axes[1] = Vector3::Cross(axes[2], axes[0]);
    if (axes[2] == Vector3::Zero()) axes[2] = Vector3::Cross(axes[0], axes[1]);
    return Quaternion::FromBasis(axes[0], axes[1], axes[2]);
}

}  // namespace eng
