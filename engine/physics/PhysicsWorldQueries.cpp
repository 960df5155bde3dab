// Ray casts, sphere casts and overlap tests against the world.
#include <algorithm>
#include <cmath>

#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>
#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

#include "engine/core/GameObject.h"
#include "engine/math/Mathf.h"
#include "engine/physics/BulletConvert.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsSceneSync.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RayShapeTest.h"
#include "engine/physics/Rigidbody.h"

namespace eng {

using bullet::BodyOf;
using bullet::ColliderOf;
using bullet::FromBt;
using bullet::ToBt;

// Which objects and colliders a query may report.
struct PhysicsWorld::QueryFilter {
    const PhysicsWorld& world;
    LayerMask mask;
    QueryTriggerInteraction triggers;

    bool Accepts(const Collider& collider) const {
        // Reads the layer and trigger flag as of the last sync, so SyncForQuery has to run before
        // a filter is used. Any trigger setting other than Collide leaves triggers out.
        if (!mask.Contains(collider._syncedLayer)) return false;
        return !collider._builtTrigger || triggers == QueryTriggerInteraction::Collide;
    }
    // A coarse test made before the exact one: a body passes when one of its layer bits is in the
    // mask. With colliders on layers 2 and 4 and a mask of 0x10 it passes, and Resolve then
    // refuses a hit on the layer 2 child.
    bool AcceptsObject(const btCollisionObject* object) const {
        if (const Collider* collider = ColliderOf(object)) return Accepts(*collider);
        if (const Rigidbody* body = BodyOf(object)) return (world.BodyLayerBits(*body) & mask.value) != 0;
        return false;
    }
    /// The collider behind a hit on object (childIndex: the compound child), if the query takes it.
    Collider* Resolve(const btCollisionObject* object, int childIndex) const {
        Collider* collider = PhysicsRegistry::ResolveChild(object, childIndex);
        return collider && Accepts(*collider) ? collider : nullptr;
    }
    // Sets who was hit; distance, point and normal are left to the caller. The transform is the
    // body's when the collider is attached to one, otherwise the collider's own.
    void Fill(RaycastHit& hit, Collider& collider) const {
        hit.collider = &collider;
        hit.rigidbody = collider._attached;
        hit.transform = hit.rigidbody ? &hit.rigidbody->Transform() : &collider.Transform();
    }
};

namespace {

int ChildIndex(const btCollisionWorld::LocalShapeInfo* info) {
    return info ? info->m_triangleIndex : -1;
}

// Nearest (or every) ray hit that the filter takes.
template <class Filter>
struct RayCollector : btCollisionWorld::RayResultCallback {
    struct Hit {
        Collider* collider;
        float fraction;
        btVector3 normal;
    };
    RayCollector(const Filter& f, bool all) : filter(f), collectAll(all) {
        // Sends convex shapes that Bullet tests itself through its GJK cast instead of the default
        // sub-simplex one. Shapes answered in closed form do not get that far.
        m_flags |= btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;
    }
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return filter.AcceptsObject(static_cast<const btCollisionObject*>(proxy->m_clientObject));
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& result, bool normalInWorldSpace) override {
        Collider* collider = filter.Resolve(result.m_collisionObject, ChildIndex(result.m_localShapeInfo));
        // A refused hit leaves the fraction as it was, so that it does not hide a collider behind
        // it.
        if (!collider) return m_closestHitFraction;
        const btVector3 normal =
            normalInWorldSpace
                ? result.m_hitNormalLocal
                : result.m_collisionObject->getWorldTransform().getBasis() * result.m_hitNormalLocal;
        if (collectAll) {
            hits.push_back({collider, result.m_hitFraction, normal});
            m_collisionObject = result.m_collisionObject;
            // The fraction stays at 1 in this mode, so a near hit does not cut off farther ones.
            return m_closestHitFraction;  // keep going
        }
        // Hits come in tree order, not by distance. After one at 0.4, another at 0.7 is dropped,
        // and of two equal ones the first stays.
        if (result.m_hitFraction >= m_closestHitFraction) return m_closestHitFraction;
        m_closestHitFraction = result.m_hitFraction;
        m_collisionObject = result.m_collisionObject;
        nearest = Hit{collider, result.m_hitFraction, normal};
        return result.m_hitFraction;
    }
    const Filter& filter;
    bool collectAll;
    Hit nearest{nullptr, 1, btVector3(0, 0, 0)};  ///< Kept apart so a nearest-hit query allocates nothing.
    std::vector<Hit> hits;                        ///< Every hit, when collecting all.
};

// Walks the broadphase along the ray and asks each object the collector takes. Boxes, spheres
// and capsules are answered in closed form; other shapes by Bullet.
template <class Collector>
struct RayWalker : btDbvt::ICollide {
    RayWalker(const btVector3& rayFrom, const btVector3& rayTo, Collector& c)
        : from(rayFrom), to(rayTo), collector(c) {
        // The two ends must differ, or there is no direction to normalise. The queries cast only
        // after ClipToWorld has returned a distance above zero.
        const btVector3 dir = (to - from).normalized();
        for (int axis = 0; axis < 3; ++axis) {
            // These feed Bullet's slab test of the tree boxes: a large number stands in for the
            // reciprocal of zero, and the sign picks the near face. From (0, 0, 0) to (0, 0, -10)
            // gives an inverse of -1 and a sign of 1 on z, and a lambdaMax of 10.
            inverse[axis] = dir[axis] == 0 ? BT_LARGE_FLOAT : 1 / dir[axis];
            signs[axis] = inverse[axis] < 0;
        }
        lambdaMax = dir.dot(to - from);
    }
    void Process(const btDbvtNode* leaf) override {
        if (collector.m_closestHitFraction == 0) return;
        auto* proxy = static_cast<btBroadphaseProxy*>(leaf->data);
        if (!collector.needsCollision(proxy)) return;
        auto* object = static_cast<btCollisionObject*>(proxy->m_clientObject);
        const btCollisionShape& shape = *object->getCollisionShape();
        const btTransform& pose = object->getWorldTransform();
        if (!bullet::HasClosedFormRayTest(shape)) {
            const btTransform fromPose(btQuaternion::getIdentity(), from),
                toPose(btQuaternion::getIdentity(), to);
            // Bullet calls addSingleResult itself here, which is why that method also handles
            // normals in local space.
            btCollisionWorld::rayTestSingle(fromPose, toPose, object, &shape, pose, collector);
            return;
        }
        bullet::ShapeRayHit hit;
        int child = -1;
        // The ray is taken into the shape's space instead of moving the shape. The pose is rigid,
        // so the fraction holds in both spaces and only the normal has to be turned back to world.
        if (!bullet::RayTestShape(shape, pose.invXform(from), pose.invXform(to), hit, child)) return;
        // When collecting all hits the limit stays 1, so a hit exactly at the ray's end is left
        // out.
        if (hit.fraction >= collector.m_closestHitFraction) return;
        btCollisionWorld::LocalShapeInfo part{-1, child};
        btCollisionWorld::LocalRayResult result(object, child >= 0 ? &part : nullptr,
                                                pose.getBasis() * hit.normal, hit.fraction);
        collector.addSingleResult(result, true);
    }
    btVector3 from, to;
    btVector3 inverse;
    unsigned signs[3];
    btScalar lambdaMax;
    Collector& collector;
};

// btDbvtBroadphase::rayTest would allocate a traversal stack for every ray (Debian's Bullet is
// built thread-safe); the two trees are walked here on the broadphase's own stack, kept across
// queries (queries run on the main thread only).
template <class Collector>
void CastRay(btDbvtBroadphase& broadphase, const btVector3& from, const btVector3& to, Collector& collector) {
    // The same walker and collector serve both trees, so a nearest hit in the first limits the
    // second. lambdaMax is not shortened after a hit: farther leaves are still visited, and their
    // hits are dropped by the fraction tests.
    RayWalker<Collector> walker(from, to, collector);
    btAlignedObjectArray<const btDbvtNode*>& stack = broadphase.m_rayTestStacks[0];
    const btVector3 none(0, 0, 0);
    for (const btDbvt& tree : broadphase.m_sets) {
        tree.rayTestInternal(tree.m_root, from, to, walker.inverse, walker.signs, walker.lambdaMax, none,
                             none, stack, walker);
    }
}

template <class Filter>
struct SweepCollector : btCollisionWorld::ConvexResultCallback {
    explicit SweepCollector(const Filter& f) : filter(f) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return filter.AcceptsObject(static_cast<const btCollisionObject*>(proxy->m_clientObject));
    }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& result, bool normalInWorldSpace) override {
        Collider* c = filter.Resolve(result.m_hitCollisionObject, ChildIndex(result.m_localShapeInfo));
        if (!c || result.m_hitFraction >= m_closestHitFraction) return m_closestHitFraction;
        m_closestHitFraction = result.m_hitFraction;
        collider = c;
        // Despite the field's name Bullet gives this point in world space, so only the normal may
        // need rotating.
        point = result.m_hitPointLocal;
        normal = normalInWorldSpace
                     ? result.m_hitNormalLocal
                     : result.m_hitCollisionObject->getWorldTransform().getBasis() * result.m_hitNormalLocal;
        return result.m_hitFraction;
    }
    const Filter& filter;
    Collider* collider = nullptr;
    btVector3 point, normal;
};

template <class Filter>
struct OverlapCollector : btCollisionWorld::ContactResultCallback {
    OverlapCollector(const Filter& f, const btCollisionObject& p) : filter(f), probe(p) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return filter.AcceptsObject(static_cast<const btCollisionObject*>(proxy->m_clientObject));
    }
    btScalar addSingleResult(btManifoldPoint& point, const btCollisionObjectWrapper* w0, int, int index0,
                             const btCollisionObjectWrapper* w1, int, int index1) override {
        // A positive distance is a gap; zero is touching and a negative one is overlap, and both
        // of these count.
        if (point.getDistance() > 0) return 0;
        // Bullet may hand the probe over as either object, and the child index has to come from
        // the other side.
        const bool probeFirst = w0->getCollisionObject() == &probe;
        const btCollisionObjectWrapper* other = probeFirst ? w1 : w0;
        const int index = probeFirst ? index1 : index0;
        Collider* collider = filter.Resolve(other->getCollisionObject(), index);
        // One collider can yield several contact points, so it is looked up before it is added.
        // The result keeps the order in which Bullet reports the contacts.
        if (collider && std::find(found.begin(), found.end(), collider) == found.end())
            found.push_back(collider);
        return 0;
    }
    const Filter& filter;
    const btCollisionObject& probe;
    std::vector<Collider*> found;
};

// Far ends of infinite queries are cut where they leave the world's bounds, so fractions keep
// their precision. Returns false when the ray cannot reach anything.
bool ClipToWorld(const btBroadphaseInterface& broadphase, int objects, const Vector3& origin,
                 const Vector3& dir, float margin, float& distance) {
    if (objects == 0) return false;
    btVector3 min, max;
    broadphase.getBroadphaseAabb(min, max);
    // The bounds grow by the sweep radius, so that a sphere whose centre passes outside them can
    // still touch, and by one more unit to leave room for surfaces on the edge.
    const Vector3 lo = FromBt(min) - Vector3::One() * (margin + 1.0f);
    const Vector3 hi = FromBt(max) + Vector3::One() * (margin + 1.0f);
    // The cap makes an infinite distance finite before the arithmetic below.
    float enter = 0, exit = std::min(distance, 1e7f);
    for (int axis = 0; axis < 3; ++axis) {
        const float o = origin[axis], d = dir[axis];
        // The ray runs nearly parallel to this pair of planes. Dividing would blow up, so the
        // origin must lie between them or the ray misses.
        if (std::fabs(d) < 1e-12f) {
            if (o < lo[axis] || o > hi[axis]) return false;
            continue;
        }
        // t0 and t1 are where the ray crosses the two planes, swapped if it runs the other way.
        // With bounds of -11 to 11, an origin at -20 and a direction of +1 they are 9 and 31: an
        // endless ray is cut to 31, and one of length 5 ends before 9 and returns false.
        float t0 = (lo[axis] - o) / d, t1 = (hi[axis] - o) / d;
        if (t0 > t1) std::swap(t0, t1);
        enter = std::max(enter, t0);
        exit = std::min(exit, t1);
        if (enter > exit) return false;
    }
    distance = exit;
    return distance > 0;
}

// An infinite maxDistance passes here and is cut later by ClipToWorld.
bool ValidQuery(const Vector3& direction, float maxDistance, Vector3& unit) {
    unit = direction.Normalized();
    return unit != Vector3::Zero() && maxDistance > 0;  // false for NaN as well
}

}  // namespace

bool PhysicsWorld::Raycast(const Vector3& origin, const Vector3& direction, RaycastHit* hit,
                           float maxDistance, LayerMask mask, QueryTriggerInteraction triggers) {
    ++_queryCount;
    Vector3 dir;
    if (!ValidQuery(direction, maxDistance, dir)) return false;
    // Has to come before ClipToWorld, which reads the object count and bounds that pending
    // registrations and moves can change.
    SyncForQuery();
    float distance = maxDistance;
    if (!ClipToWorld(*_broadphase, _world->getNumCollisionObjects(), origin, dir, 0, distance)) return false;
    const QueryFilter filter{*this, mask, triggers};
    RayCollector<QueryFilter> collector(filter, false);
    CastRay(static_cast<btDbvtBroadphase&>(*_broadphase), ToBt(origin), ToBt(origin + dir * distance),
            collector);
    if (!collector.nearest.collider) return false;
    // hit may be null when only yes or no is wanted, and it is left untouched on a miss.
    if (hit) {
        const auto& best = collector.nearest;
        *hit = RaycastHit{};
        // The fraction is of the clipped length, not of maxDistance: 0.25 on a ray cut to 31 is
        // 7.75.
        hit->distance = best.fraction * distance;
        hit->point = origin + dir * hit->distance;
        hit->normal = FromBt(best.normal).Normalized();
        filter.Fill(*hit, *best.collider);
    }
    return true;
}

std::vector<RaycastHit> PhysicsWorld::RaycastAll(const Vector3& origin, const Vector3& direction,
                                                 float maxDistance, LayerMask mask,
                                                 QueryTriggerInteraction triggers) {
    ++_queryCount;
    std::vector<RaycastHit> hits;
    Vector3 dir;
    if (!ValidQuery(direction, maxDistance, dir)) return hits;
    SyncForQuery();
    float distance = maxDistance;
    if (!ClipToWorld(*_broadphase, _world->getNumCollisionObjects(), origin, dir, 0, distance)) return hits;
    const QueryFilter filter{*this, mask, triggers};
    RayCollector<QueryFilter> collector(filter, true);
    CastRay(static_cast<btDbvtBroadphase&>(*_broadphase), ToBt(origin), ToBt(origin + dir * distance),
            collector);
    // One hit per collider: a mesh reports every triangle the ray crosses.
    std::sort(collector.hits.begin(), collector.hits.end(),
              [](const auto& a, const auto& b) { return a.fraction < b.fraction; });
    // The hits are sorted, so the first one seen for a collider is its nearest and later ones are
    // skipped.
    for (const auto& h : collector.hits) {
        const bool seen = std::any_of(hits.begin(), hits.end(),
                                      [&](const RaycastHit& r) { return r.collider == h.collider; });
        if (seen) continue;
        RaycastHit hit;
        hit.distance = h.fraction * distance;
        hit.point = origin + dir * hit.distance;
        hit.normal = FromBt(h.normal).Normalized();
        filter.Fill(hit, *h.collider);
        hits.push_back(hit);
    }
    return hits;
}

bool PhysicsWorld::SphereCast(const Vector3& origin, float radius, const Vector3& direction, RaycastHit* hit,
                              float maxDistance, LayerMask mask, QueryTriggerInteraction triggers) {
    ++_queryCount;
    Vector3 dir;
    if (!ValidQuery(direction, maxDistance, dir)) return false;
    SyncForQuery();
    // Zero and negative radii become a tiny sphere, so that the sweep still has a shape with some
    // size.
    const float r = std::max(radius, 1e-4f);
    float distance = maxDistance;
    if (!ClipToWorld(*_broadphase, _world->getNumCollisionObjects(), origin, dir, r, distance)) return false;
    const QueryFilter filter{*this, mask, triggers};
    SweepCollector<QueryFilter> collector(filter);
    btSphereShape sphere(r);
    const btTransform from(btQuaternion::getIdentity(), ToBt(origin));
    const btTransform to(btQuaternion::getIdentity(), ToBt(origin + dir * distance));
    _world->convexSweepTest(&sphere, from, to, collector);
    if (!collector.collider) return false;
    if (hit) {
        *hit = RaycastHit{};
        // The distance is how far the sphere's centre travels before touching, while the point
        // lies where it touches.
        hit->distance = collector.m_closestHitFraction * distance;
        hit->point = FromBt(collector.point);
        hit->normal = FromBt(collector.normal).Normalized();
        filter.Fill(*hit, *collector.collider);
    }
    return true;
}

std::vector<Collider*> PhysicsWorld::OverlapSphere(const Vector3& center, float radius, LayerMask mask,
                                                   QueryTriggerInteraction triggers) {
    ++_queryCount;
    // The negation refuses NaN as well as negative radii; zero is allowed and becomes the tiny
    // sphere below.
    if (!(radius >= 0)) return {};
    SyncForQuery();
    btSphereShape sphere(std::max(radius, 1e-4f));
    // The probe is not added to the world, so it enters no broadphase pairs and can live on the
    // stack together with its shape.
    btCollisionObject probe;
    probe.setCollisionShape(&sphere);
    probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBt(center)));
    const QueryFilter filter{*this, mask, triggers};
    OverlapCollector<QueryFilter> collector(filter, probe);
    _world->contactTest(&probe, collector);
    return collector.found;
}

}  // namespace eng
