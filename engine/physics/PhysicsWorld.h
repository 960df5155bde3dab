// The physics engine system over Bullet (a btDiscreteDynamicsWorld), reached through
// Engine::Current()->GetSystem<PhysicsWorld>(). Colliders, bodies and joints register themselves
// when enabled. Each FixedStep(dt):
//   1. brings Bullet in line with the scene: new and removed colliders, changed sizes, layers
//      and body settings, and every transform moved since the last step (kinematic bodies,
//      static colliders and triggers follow; a moved dynamic body is teleported);
//   2. steps Bullet once by exactly dt;
//   3. writes dynamic bodies' poses back to their transforms (clearing their HasChanged);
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
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "engine/core/EngineSystem.h"
#include "engine/core/Ref.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Vector3.h"
#include "engine/physics/Collision.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/QueryTriggerInteraction.h"
#include "engine/physics/RaycastHit.h"

class btBroadphaseInterface;
class btCollisionConfiguration;
class btCollisionDispatcher;
class btCollisionObject;
class btConstraintSolver;
class btDiscreteDynamicsWorld;
class btManifoldPoint;
class btOverlapFilterCallback;
class btRigidBody;

namespace eng {

class Collider;
class Component;
class GameObject;
class Joint;
class Rigidbody;

class PhysicsWorld : public EngineSystem {
public:
    PhysicsWorld();
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // ---- Settings ------------------------------------------------------------------------------
    /// m/s², (0, -9.81, 0) by default.
    Vector3 Gravity() const { return _gravity; }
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
    int ColliderCount() const { return static_cast<int>(_colliders.size()); }
    int BodyCount() const { return static_cast<int>(_bodies.size()); }
    /// Ray, sphere and overlap queries answered so far (benchmarks count the rays a search casts).
    int64_t QueryCount() const { return _queryCount; }

    /// The nearest enabled Rigidbody on this object or an ancestor (what a collider here joins).
    static Rigidbody* FindBodyInParents(const GameObject& object);

private:
    friend class Collider;
    friend class Rigidbody;
    friend class Joint;
    class PairFilter;
    struct QueryFilter;

    using PairKey = std::pair<int64_t, int64_t>;  // instance ids, smaller first
    struct TriggerPair {
        Ref<Collider> a, b;           // a has the smaller id
        Ref<Rigidbody> bodyA, bodyB;  // the bodies at the enter; their objects hear the exit too
        bool enteredA = false, enteredB = false;
    };
    struct Touch {  // a solid pair that just met, with its contact points as seen from a
        Collider* a = nullptr;
        Collider* b = nullptr;
        std::vector<ContactPoint> pointsOnA;
        Vector3 impulseOnA;
    };
    struct PendingCollision {
        Ref<Collider> a, b;
        Ref<Rigidbody> bodyA, bodyB;
        Collision forA, forB;  // what each side is told
    };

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

    // Structure: which collider belongs where, shapes, bodies, constraints.
    bool StructurePending() const { return _newBodies || !_toPlace.empty(); }
    void EnsureStructure();
    void FinishStructure();
    bool ShapeOutdated(const Collider& collider) const;
    void PlaceCollider(Collider& collider);
    void BuildShape(Collider& collider);
    void CreateOwnObject(Collider& collider, Rigidbody* body);
    void PoseOwnObject(Collider& collider);
    void DetachCollider(Collider& collider);
    void CreateBody(Rigidbody& body);
    void RebuildCompound(Rigidbody& body);
    void AddBodyToWorld(Rigidbody& body);
    void RemoveBodyFromWorld(Rigidbody& body);
    void DestroyBody(Rigidbody& body);
    void ApplyBodySettings(Rigidbody& body, bool massChanged);
    bool SettingsChanged(const Rigidbody& body) const;
    void RefreshPairs(btCollisionObject& object);
    void RefreshAllPairs();
    void ConnectJoint(Joint& joint);
    void DestroyConstraint(Joint& joint);
    void DestroyConstraintsOf(Rigidbody& body);

    // Following the scene.
    void Sync(bool applyMoves);
    void SyncBodies(bool applyMoves);
    void TeleportBody(Rigidbody& body);
    void ApplyMove(Rigidbody& body);
    void SyncColliders();
    void UpdateCompoundChild(Rigidbody& body, Collider& collider, const Matrix4x4& relative);
    void WriteBackBodies();

    // Pair rules, shared by the broadphase filter, the trigger pass and the queries.
    bool ShouldPair(const btCollisionObject& a, const btCollisionObject& b) const;
    bool LayersCollide(int layerA, int layerB) const;
    uint32_t BodyLayerBits(const Rigidbody& body) const;
    static Collider* ResolveChild(const btCollisionObject* object, int childIndex);

    // Callbacks.
    static PairKey KeyOf(const Collider& a, const Collider& b);
    static bool Receives(const Component& component);
    static void CollectTargets(const Collider& collider, const Rigidbody* body, std::vector<Component*>& out);
    std::vector<TriggerPair> TakePairsOf(const Collider& collider);
    void FindTriggerOverlaps(std::map<PairKey, std::pair<Collider*, Collider*>>& current);
    std::vector<PendingCollision> FindNewContacts();
    void AddContact(const PairKey& key, Collider& c0, Collider& c1, const btManifoldPoint& point);
    std::vector<PendingCollision> TakeNewContacts();
    void DeliverCallbacks();
    void SendTriggerEnter(const PairKey& key, bool firstSide);
    void SendTriggerExit(TriggerPair& pair);
    void SendCollisionEnter(PendingCollision& collision);

    // Bullet objects, created in this order and destroyed in reverse.
    std::unique_ptr<btCollisionConfiguration> _configuration;
    std::unique_ptr<btCollisionDispatcher> _dispatcher;
    std::unique_ptr<btBroadphaseInterface> _broadphase;
    std::unique_ptr<btConstraintSolver> _solver;
    std::unique_ptr<btDiscreteDynamicsWorld> _world;
    std::unique_ptr<PairFilter> _filter;
    std::unique_ptr<btRigidBody> _fixedBody;  // the world side of joints without a connected body

    std::vector<Collider*> _colliders;  // registered; swap-removed through each one's _registryIndex
    std::vector<Rigidbody*> _bodies;
    std::vector<Joint*> _joints;
    std::array<uint32_t, 32> _layerCollision;  // row a: bit b set = layers a and b collide
    Vector3 _gravity{0, -9.81f, 0};
    std::vector<Ref<Collider>> _toPlace;  // registered or released since the last structure pass
    bool _newBodies = false;
    bool _unloading = false;
    int64_t _stepCount = 0;
    int64_t _queryCount = 0;
    std::map<PairKey, TriggerPair> _triggerPairs;
    std::vector<PairKey> _touching;  // solid pairs in contact after the last step, sorted
    std::map<PairKey, Touch> _newTouches;
};

}  // namespace eng
