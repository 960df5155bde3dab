/*
 * Static entry points that forward scene queries and physics settings to the PhysicsWorld system
 * of the current engine. Each call looks the world up anew and stores nothing, so a result depends
 * on the engine running at that moment. Without an engine the lookup reports a failure under the
 * call's name, and the call falls back to false, an empty list, a zero vector or doing nothing.
 */
#include "engine/physics/Physics.h"

#include "engine/core/Engine.h"
#include "engine/core/Failure.h"
#include "engine/core/Log.h"
#include "engine/physics/PhysicsWorld.h"

namespace eng {
namespace {

// The query name serves only the failure text. Null means no engine is running; callers test for
// it before touching the world.
PhysicsWorld* World(const char* query) {
    Engine* engine = Engine::Current();
    if (!engine) {
        Fail(std::string("Physics::") + query, "no engine is running", "nothing is queried or changed");
        return nullptr;
    }
    return &engine->GetSystem<PhysicsWorld>();
}

}  // namespace

bool Physics::Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit, float maxDistance,
                      LayerMask mask, QueryTriggerInteraction triggers) {
    PhysicsWorld* world = World("Raycast");
    // The short circuit returns false before the world is reached, so without an engine hit keeps
    // whatever the caller had in it.
    return world && world->Raycast(origin, direction, &hit, maxDistance, mask, triggers);
}

bool Physics::Raycast(const Vector3& origin, const Vector3& direction, float maxDistance, LayerMask mask,
                      QueryTriggerInteraction triggers) {
    PhysicsWorld* world = World("Raycast");
    return world && world->Raycast(origin, direction, nullptr, maxDistance, mask, triggers);
}

std::vector<RaycastHit> Physics::RaycastAll(const Vector3& origin, const Vector3& direction,
                                            float maxDistance, LayerMask mask,
                                            QueryTriggerInteraction triggers) {
    PhysicsWorld* world = World("RaycastAll");
    return world ? world->RaycastAll(origin, direction, maxDistance, mask, triggers)
                 : std::vector<RaycastHit>{};
}

bool Physics::Linecast(const Vector3& start, const Vector3& end, RaycastHit& hit, LayerMask mask,
                       QueryTriggerInteraction triggers) {
    PhysicsWorld* world = World("Linecast");
    const Vector3 delta = end - start;
    // The unnormalised delta serves as direction and its length as the limit, which ends the ray
    // at end. From (0, 0, 0) to (0, 0, 5) the direction is (0, 0, 5) and the limit 5.
    return world && world->Raycast(start, delta, &hit, delta.Magnitude(), mask, triggers);
}

bool Physics::Linecast(const Vector3& start, const Vector3& end, LayerMask mask,
                       QueryTriggerInteraction triggers) {
    PhysicsWorld* world = World("Linecast");
    const Vector3 delta = end - start;
    return world && world->Raycast(start, delta, nullptr, delta.Magnitude(), mask, triggers);
}

bool Physics::SphereCast(const Vector3& origin, float radius, const Vector3& direction, RaycastHit& hit,
                         float maxDistance, LayerMask mask, QueryTriggerInteraction triggers) {
    PhysicsWorld* world = World("SphereCast");
    return world && world->SphereCast(origin, radius, direction, &hit, maxDistance, mask, triggers);
}

std::vector<Collider*> Physics::OverlapSphere(const Vector3& center, float radius, LayerMask mask,
                                              QueryTriggerInteraction triggers) {
    PhysicsWorld* world = World("OverlapSphere");
    return world ? world->OverlapSphere(center, radius, mask, triggers) : std::vector<Collider*>{};
}

Vector3 Physics::Gravity() {
    PhysicsWorld* world = World("Gravity");
    // Zero is also a legal gravity, so a caller can't tell a missing engine from a weightless
    // world by this value.
    return world ? world->Gravity() : Vector3::Zero();
}

void Physics::SetGravity(const Vector3& gravity) {
    if (PhysicsWorld* world = World("SetGravity")) world->SetGravity(gravity);
}

void Physics::SetLayerCollision(int layerA, int layerB, bool collide) {
    if (PhysicsWorld* world = World("SetLayerCollision")) world->SetLayerCollision(layerA, layerB, collide);
}

bool Physics::GetLayerCollision(int layerA, int layerB) {
    PhysicsWorld* world = World("GetLayerCollision");
    // Without an engine this reads false, although layer pairs collide by default.
    return world && world->GetLayerCollision(layerA, layerB);
}

void Physics::SyncTransforms() {
    if (PhysicsWorld* world = World("SyncTransforms")) world->SyncTransforms();
}

}  // namespace eng
