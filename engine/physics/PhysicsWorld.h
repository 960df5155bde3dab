// The physics engine system over Bullet (a btDiscreteDynamicsWorld), reached through
// Engine::Current()->GetSystem<PhysicsWorld>(). Colliders, bodies and joints register themselves
// when enabled. Each FixedStep(dt):
//   1. brings Bullet in line with the scene: new and removed colliders, changed sizes, layers
//      and body settings, and every transform moved since the last step (kinematic bodies,
//      static colliders and triggers follow; a moved dynamic body is teleported);
//   2. steps Bullet once by exactly dt;
//   3. writes dynamic bodies' poses back to their transforms (which sets their HasChanged);
//   4. finds trigger overlaps and new solid contacts and calls OnTriggerEnter/OnTriggerExit and
//      OnCollisionEnter.
//
// Trigger rules: a pair is tested when at least one side is a trigger, their layers collide,
// at least one side has a Rigidbody (kinematic counts) and they do not belong to the same body.
// Two static colliders are never tested. Enter and exit go to both sides: to the enabled
// components on each collider's own object and on its body's object (once per component).
// Disabling a collider, or deactivating or destroying its object (a pool return deactivates),
// sends its exits at once, inside OnDisable, to the components that are then still active and
// enabled; the other exits come at the next step. A side that never got the enter gets no exit.
// Solid pairs where at least one side is a dynamic body get OnCollisionEnter when they first
// touch; there is no stay or exit callback. In a step the trigger exits come first, then the
// enters, then the collision enters, each in a fixed order (the older collider's side first).
// The solid colliders of one body collide as a group: two bodies touch when the layers of any of
// their colliders collide (triggers and queries always use each collider's own layer).
//
// Queries see the scene as it is when they are made: they apply pending registrations and
// transform moves first. Triggers are ignored unless the query asks for them.
//
// This class is the façade: it owns Bullet and the registry (PhysicsRegistry) and keeps the
// settings, registration, the step and the queries (PhysicsWorldQueries.cpp). Step 1 is done by
// PhysicsStructureBuilder (which collider belongs where, shapes, compounds, joints) and
// PhysicsSceneSync (transforms in), step 3 by PhysicsSceneSync (poses out), step 4 by
// PhysicsContactDispatcher.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/EngineSystem.h"
#include "engine/core/Ref.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Vector3.h"
#include "engine/physics/Collision.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/PhysicsRegistry.h"
#include "engine/physics/QueryTriggerInteraction.h"
#include "engine/physics/RaycastHit.h"

class btBroadphaseInterface;
class btCollisionConfiguration;
class btCollisionDispatcher;
class btCollisionObject;
class btConstraintSolver;
class btDiscreteDynamicsWorld;
class btOverlapFilterCallback;

namespace eng {

class Collider;
class Component;
class GameObject;
class Joint;
class PhysicsContactDispatcher;
class PhysicsSceneSync;
class PhysicsStructureBuilder;
class Rigidbody;

class PhysicsWorld : public EngineSystem {
public:
    PhysicsWorld();
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    /// Contact manifolds and pair algorithms kept ready in Bullet's pools; a world that needs more
    /// takes them from the heap. Bullet's own 4,096 of each are written through when the world is
    /// made, 4 MB resident for contacts our busiest scenes count in the low hundreds.
    static constexpr int kContactPoolSize = 512;

    // ---- Settings ------------------------------------------------------------------------------
    /// m/s², (0, -9.81, 0) by default.
    Vector3 Gravity() const { return _registry.gravity; }
    void SetGravity(const Vector3& gravity);
    /// Whether colliders on layers a and b touch (and trigger each other); all pairs do by default.
    void SetLayerCollision(int layerA, int layerB, bool collide);
    bool GetLayerCollision(int layerA, int layerB) const;

    // ---- Queries (Physics forwards its static functions here) -----------------------------------
    /// The nearest hit along a ray; direction need not be unit (zero hits nothing).
    bool Raycast(const Vector3& origin, const Vector3& direction, RaycastHit* hit, float maxDistance,
                 LayerMask mask, QueryTriggerInteraction triggers);
    /// Every collider the ray crosses, nearest first, one hit per collider.
    std::vector<RaycastHit> RaycastAll(const Vector3& origin, const Vector3& direction, float maxDistance,
                                       LayerMask mask, QueryTriggerInteraction triggers);
    /// The first collider a sphere of radius meets when swept along direction. Colliders the
    /// sphere already overlaps at the start are not reported.
    bool SphereCast(const Vector3& origin, float radius, const Vector3& direction, RaycastHit* hit,
                    float maxDistance, LayerMask mask, QueryTriggerInteraction triggers);
    /// Every collider touching or inside the sphere, each once.
    std::vector<Collider*> OverlapSphere(const Vector3& center, float radius, LayerMask mask,
                                         QueryTriggerInteraction triggers);
    /// Applies pending registrations and transform moves now (queries and steps do it themselves).
    void SyncTransforms();

    // ---- Frame -----------------------------------------------------------------------------------
    void FixedStep(float fixedDeltaTime) override;
    void SceneUnloading() override;

    /// Physics steps taken so far.
    int64_t StepCount() const { return _stepCount; }
    int ColliderCount() const;
    int BodyCount() const;
    /// Ray, sphere and overlap queries answered so far (benchmarks count the rays a search casts).
    int64_t QueryCount() const { return _queryCount; }

    /// The nearest enabled Rigidbody on this object or an ancestor (what a collider here joins).
    static Rigidbody* FindBodyInParents(const GameObject& object);

private:
    /// The query-time sync: only what moved since the last one while no size, layer, setting or
    /// registration changed (ChangeEpoch), otherwise the full one.
    void SyncForQuery();
    friend class Collider;
    friend class Rigidbody;
    friend class Joint;
    class PairFilter;
    struct QueryFilter;

    // Registration (the components call these from their hooks).
    void RegisterCollider(Collider& collider);
    void UnregisterCollider(Collider& collider);  // sends its trigger exits
    void ForgetCollider(Collider& collider);      // silently
    void RegisterBody(Rigidbody& body);
    void UnregisterBody(Rigidbody& body);
    void ForgetBody(Rigidbody& body);
    void RegisterJoint(Joint& joint);
    void UnregisterJoint(Joint& joint);
    void ForgetJoint(Joint& joint);
    template <class T>
    static void SwapRemove(std::vector<T*>& list, T& item);

    // What the components ask of the structure builder.
    bool StructurePending() const;
    void EnsureStructure();
    void ApplyBodySettings(Rigidbody& body, bool massChanged);
    void DestroyConstraint(Joint& joint);

    // Pair rules, shared by the broadphase filter and the queries.
    bool ShouldPair(const btCollisionObject& a, const btCollisionObject& b) const;
    uint32_t BodyLayerBits(const Rigidbody& body) const;

    // Bullet objects, created in this order and destroyed in reverse.
    std::unique_ptr<btCollisionConfiguration> _configuration;
    std::unique_ptr<btCollisionDispatcher> _dispatcher;
    std::unique_ptr<btBroadphaseInterface> _broadphase;
    std::unique_ptr<btConstraintSolver> _solver;
    std::unique_ptr<btDiscreteDynamicsWorld> _world;
    std::unique_ptr<PairFilter> _filter;

    PhysicsRegistry _registry;
    std::unique_ptr<PhysicsStructureBuilder> _structure;
    std::unique_ptr<PhysicsSceneSync> _sync;
    std::unique_ptr<PhysicsContactDispatcher> _contacts;
    bool _unloading = false;
    int64_t _stepCount = 0;
    int64_t _queryCount = 0;
    uint64_t _queryEpoch = 0;   ///< ChangeEpoch at the last full query-time sync.
    bool _querySynced = false;  ///< Whether a query-time sync has run (_queryEpoch means something).
};

}  // namespace eng
