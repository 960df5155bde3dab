// Internal to engine/physics: conversions between our math types and Bullet's, and the tags that
// tell which component owns a Bullet collision object. Our frame is left-handed and Bullet's
// right-handed, but both use the same component formulas for rotations and cross products, so
// values pass through unchanged.
#pragma once

#include <btBulletDynamicsCommon.h>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace eng {

class Collider;
class Rigidbody;

namespace bullet {

inline btVector3 ToBt(const Vector3& v) {
    return {v.x, v.y, v.z};
}
inline Vector3 FromBt(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}
inline btQuaternion ToBt(const Quaternion& q) {
    return {q.x, q.y, q.z, q.w};
}
inline Quaternion FromBt(const btQuaternion& q) {
    return {q.x(), q.y(), q.z(), q.w()};
}
inline btTransform ToBt(const Vector3& position, const Quaternion& rotation) {
    return btTransform(ToBt(rotation), ToBt(position));
}

/// btCollisionObject::getUserIndex() values; getUserPointer() then holds the component.
constexpr int kTagCollider = 1;  ///< A collider's own object (a static solid or a trigger).
constexpr int kTagBody = 2;      ///< A Rigidbody's btRigidBody (compound of its solid colliders).

inline Collider* ColliderOf(const btCollisionObject* object) {
    return object && object->getUserIndex() == kTagCollider ? static_cast<Collider*>(object->getUserPointer())
                                                            : nullptr;
}
inline Rigidbody* BodyOf(const btCollisionObject* object) {
    return object && object->getUserIndex() == kTagBody ? static_cast<Rigidbody*>(object->getUserPointer())
                                                        : nullptr;
}

}  // namespace bullet
}  // namespace eng
