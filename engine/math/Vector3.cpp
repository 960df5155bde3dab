/*
 * Hands the work common to both vector sizes to the detail helpers, and adds the 3D signed angle
 * and projections here.
 */
#include "engine/math/Vector3.h"

#include "engine/math/VectorOps.h"

namespace eng {

Vector3 Vector3::Normalized() const {
    return detail::Normalized(*this);
}

Vector3 Vector3::MoveTowards(Vector3 current, Vector3 target, float maxDistanceDelta) {
    return detail::MoveTowards(current, target, maxDistanceDelta);
}

Vector3 Vector3::ClampMagnitude(Vector3 v, float maxLength) {
    return detail::ClampMagnitude(v, maxLength);
}

float Vector3::Angle(Vector3 from, Vector3 to) {
    return detail::Angle(from, to);
}

float Vector3::SignedAngle(Vector3 from, Vector3 to, Vector3 axis) {
    // Only the side axis points to matters, not its length.
    return Angle(from, to) * Mathf::Sign(Dot(axis, Cross(from, to)));
}

Vector3 Vector3::Project(Vector3 v, Vector3 onNormal) {
    const float sq = onNormal.SqrMagnitude();
    // Compares a squared length, so the cutoff is a length of 1e-6 and the division below never
    // sees zero.
    if (sq < 1e-12f) return Zero();
    // Dividing by sq lets onNormal have other lengths: (3, 4, 0) onto (2, 0, 0) gives 6 / 4 = 1.5,
    // so (3, 0, 0).
    return onNormal * (Dot(v, onNormal) / sq);
}

Vector3 Vector3::ProjectOnPlane(Vector3 v, Vector3 planeNormal) {
    // A near-zero planeNormal projects to zero, which leaves v unchanged.
    return v - Project(v, planeNormal);
}

Vector3 Vector3::SmoothDamp(Vector3 current, Vector3 target, Vector3& velocity, float smoothTime,
                            float deltaTime, float maxSpeed) {
    return detail::SmoothDamp(current, target, velocity, smoothTime, deltaTime, maxSpeed);
}

}  // namespace eng
