// Scene queries and settings of the current engine's physics world, as static functions:
//     RaycastHit hit;
//     if (Physics::Raycast(origin, Vector3::Down(), hit, 100, LayerMask::GetMask({"Ground"}))) ...
// Triggers are ignored unless a query passes QueryTriggerInteraction::Collide. Without a running
// engine every query logs an error and finds nothing.
#pragma once

#include <vector>

#include "engine/geometry/Ray.h"
#include "engine/math/Mathf.h"
#include "engine/math/Vector3.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/QueryTriggerInteraction.h"
#include "engine/physics/RaycastHit.h"

namespace eng {

class Collider;

class Physics {
public:
    static constexpr float kInfinity = Mathf::Infinity;

    /// The nearest collider along the ray from origin (direction need not be unit), up to
    /// maxDistance (m). A ray starting inside a collider does not hit that collider.
    static bool Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit,
                        float maxDistance = kInfinity, LayerMask mask = LayerMask::All(),
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::Ignore);
    /// The same along a camera ray (Camera::ScreenPointToRay, ViewportPointToRay).
    static bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance = kInfinity,
                        LayerMask mask = LayerMask::All(),
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::Ignore) {
        return Raycast(ray.origin, ray.direction, hit, maxDistance, mask, triggers);
    }
    /// Whether anything is hit, without the details.
    static bool Raycast(const Vector3& origin, const Vector3& direction, float maxDistance = kInfinity,
                        LayerMask mask = LayerMask::All(),
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::Ignore);
    /// Every collider along the ray, nearest first, one hit each.
    static std::vector<RaycastHit> RaycastAll(
        const Vector3& origin, const Vector3& direction, float maxDistance = kInfinity,
        LayerMask mask = LayerMask::All(),
        QueryTriggerInteraction triggers = QueryTriggerInteraction::Ignore);
    /// The first collider on the segment from start to end.
    static bool Linecast(const Vector3& start, const Vector3& end, RaycastHit& hit,
                         LayerMask mask = LayerMask::All(),
                         QueryTriggerInteraction triggers = QueryTriggerInteraction::Ignore);
    static bool Linecast(const Vector3& start, const Vector3& end, LayerMask mask = LayerMask::All(),
                         QueryTriggerInteraction triggers = QueryTriggerInteraction::Ignore);
    /// The first collider a sphere of radius (m) meets when moved from origin along direction;
    /// hit.distance is how far its centre travelled. Colliders it overlaps at the start are skipped.
    static bool SphereCast(const Vector3& origin, float radius, const Vector3& direction, RaycastHit& hit,
                           float maxDistance = kInfinity, LayerMask mask = LayerMask::All(),
                           QueryTriggerInteraction triggers = QueryTriggerInteraction::Ignore);
    /// Every collider touching or inside the sphere, each once (pointers valid for this frame).
    static std::vector<Collider*> OverlapSphere(
        const Vector3& center, float radius, LayerMask mask = LayerMask::All(),
        QueryTriggerInteraction triggers = QueryTriggerInteraction::Ignore);

    /// m/s²; (0, -9.81, 0) by default.
    static Vector3 Gravity();
    static void SetGravity(const Vector3& gravity);
    /// The collision matrix: whether colliders on two layers touch (all pairs do by default).
    static void SetLayerCollision(int layerA, int layerB, bool collide);
    static bool GetLayerCollision(int layerA, int layerB);
    /// Makes Bullet follow every transform moved since the last step now.
    static void SyncTransforms();
};

}  // namespace eng
