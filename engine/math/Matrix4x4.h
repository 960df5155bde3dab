#pragma once
// 4x4 float matrix for transforms and projections. Storage is column-major (m[col * 4 + row]),
// so Data() uploads to GL as is (glUniformMatrix4fv with transpose = GL_FALSE). Vectors are
// columns: M * p, and (A * B) * p == A * (B * p).
//
// View space is our left-handed camera frame: +X right, +Y up, the camera looks down +Z.
// Perspective and Ortho map it to GL clip space: after the divide x, y, z are in [-1, 1] with
// z = -1 on the near plane and +1 on the far plane (GL's NDC is left-handed too, so there is no
// axis flip).

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace eng {

struct Matrix4x4 {
    float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};  ///< Column-major; defaults to identity.

    constexpr Matrix4x4() = default;

    constexpr float& operator()(int row, int col) { return m[col * 4 + row]; }
    constexpr float operator()(int row, int col) const { return m[col * 4 + row]; }
    const float* Data() const { return m; }

    static constexpr Matrix4x4 Identity() { return {}; }
    static constexpr Matrix4x4 Zero() {
        Matrix4x4 r;
        for (float& v : r.m)
            v = 0.0f;
        return r;
    }
    /// Translation * Rotation * Scale: scales, then rotates, then moves a point.
    static Matrix4x4 TRS(Vector3 position, const Quaternion& rotation, Vector3 scale);
    static Matrix4x4 Translate(Vector3 offset);
    static Matrix4x4 Rotate(const Quaternion& rotation);
    static Matrix4x4 Scale(Vector3 scale);
    /// Perspective projection. fovDeg is the vertical field of view (degrees, (0, 180)), aspect is
    /// width / height (> 0), 0 < near < far in view-space units along +Z.
    static Matrix4x4 Perspective(float fovDeg, float aspect, float near, float far);
    /// Orthographic projection of the view-space box [left, right] x [bottom, top] x [near, far].
    static Matrix4x4 Ortho(float left, float right, float bottom, float top, float near, float far);
    /// World-to-view matrix of a camera at eye looking at target: target lands on view +Z, up
    /// (projected) on view +Y. The inverse of TRS(eye, LookRotation(target - eye, up), One).
    static Matrix4x4 LookAt(Vector3 eye, Vector3 target, Vector3 up = Vector3::Up());

    Matrix4x4 operator*(const Matrix4x4& b) const;
    /// General inverse; the zero matrix when singular (determinant 0).
    Matrix4x4 Inverse() const;
    Matrix4x4 Transpose() const;
    float Determinant() const;

    /// Full transform of a point including the perspective divide (w == 0 gives no divide).
    Vector3 MultiplyPoint(Vector3 p) const;
    /// Affine transform of a point (ignores the bottom row): faster for TRS matrices.
    Vector3 MultiplyPoint3x4(Vector3 p) const;
    /// Transforms a direction: the upper 3x3 only, no translation.
    Vector3 MultiplyVector(Vector3 v) const;

    /// The translation column.
    constexpr Vector3 GetPosition() const { return {m[12], m[13], m[14]}; }
    /// The rotation of a TRS matrix (scale divided out; shear is not modelled).
    Quaternion Rotation() const;
    /// The scale of a TRS matrix: column lengths, x negated for a mirroring matrix.
    Vector3 LossyScale() const;
};

}  // namespace eng
