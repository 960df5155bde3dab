// The physics world's façade: it owns Bullet and the registry of colliders, bodies and joints,
// and hands the work to its rooms: the structure builder (which collider belongs where, shapes,
// compounds, joints), the scene sync (transforms in and out) and the contact dispatcher (trigger
// and collision callbacks). Its queries live in PhysicsWorldQueries.cpp.
#include "engine/physics/PhysicsWorld.h"

#include <string>

#include "engine/core/ChangeEpoch.h"
#include "engine/core/Failure.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/BulletConvert.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Joint.h"
#include "engine/physics/PhysicsContactDispatcher.h"
#include "engine/physics/PhysicsSceneSync.h"
#include "engine/physics/PhysicsStructureBuilder.h"
#include "engine/physics/Rigidbody.h"

namespace eng {

using bullet::BodyOf;
using bullet::ColliderOf;
using bullet::FromBt;
using bullet::ToBt;

namespace {

bool IsTriggerObject(const btCollisionObject* object) {
    const Collider* collider = ColliderOf(object);
    return collider && collider->IsTrigger();
}

// Trigger pairs are tested by the world after each step; the solver never sees them.
void NearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher, const btDispatcherInfo& info) {
    const auto* a = static_cast<const btCollisionObject*>(pair.m_pProxy0->m_clientObject);
    const auto* b = static_cast<const btCollisionObject*>(pair.m_pProxy1->m_clientObject);
    // Leaving before the default callback means Bullet makes no collision algorithm, and so no
    // contact manifold, for the pair. The pair itself stays in the broadphase cache.
    if (IsTriggerObject(a) || IsTriggerObject(b)) return;
    btCollisionDispatcher::defaultNearCallback(pair, dispatcher, info);
}

}  // namespace

// Removes in constant time by moving the last entry into the gap, so list order is not kept:
// taking B out of [A, B, C, D] gives [A, D, C], and D's index changes from 3 to 1. The index
// stored in an item must match its slot, or nothing is removed.
template <class T>
void PhysicsWorld::SwapRemove(std::vector<T*>& list, T& item) {
    const int index = item._registryIndex;
    if (index < 0 || index >= static_cast<int>(list.size()) || list[index] != &item) return;
    list[index] = list.back();
    list[index]->_registryIndex = index;
    list.pop_back();
    // Must come last: when item is itself the final entry, the lines above write its old index
    // back into it.
    item._registryIndex = -1;
}

// ---- Broadphase filter ----------------------------------------------------------------------------

class PhysicsWorld::PairFilter : public btOverlapFilterCallback {
public:
    explicit PairFilter(const PhysicsWorld& world) : _world(world) {}
    // Bullet's pair cache asks this when it is about to add a pair and keeps the pair afterwards,
    // so a change that alters the answer needs the pairs refreshed, as SetLayerCollision does.
    bool needBroadphaseCollision(btBroadphaseProxy* proxy0, btBroadphaseProxy* proxy1) const override {
        return _world.ShouldPair(*static_cast<const btCollisionObject*>(proxy0->m_clientObject),
                                 *static_cast<const btCollisionObject*>(proxy1->m_clientObject));
    }

private:
    const PhysicsWorld& _world;
};

// ---- Construction ---------------------------------------------------------------------------------

PhysicsWorld::PhysicsWorld() {
    // The pool sizes have to be set before the configuration is made, because its constructor
    // allocates the pools.
    btDefaultCollisionConstructionInfo pools;
    pools.m_defaultMaxPersistentManifoldPoolSize = kContactPoolSize;
    pools.m_defaultMaxCollisionAlgorithmPoolSize = kContactPoolSize;
    _configuration = std::make_unique<btDefaultCollisionConfiguration>(pools);
    _dispatcher = std::make_unique<btCollisionDispatcher>(_configuration.get());
    _dispatcher->setNearCallback(&NearCallback);
    _broadphase = std::make_unique<btDbvtBroadphase>();
    _solver = std::make_unique<btSequentialImpulseConstraintSolver>();
    _world = std::make_unique<btDiscreteDynamicsWorld>(_dispatcher.get(), _broadphase.get(), _solver.get(),
                                                       _configuration.get());
    _world->setGravity(ToBt(_registry.gravity));
    _filter = std::make_unique<PairFilter>(*this);
    _world->getPairCache()->setOverlapFilterCallback(_filter.get());
    // The three helpers below share this registry by reference, so its owner and world are filled
    // in before they are built.
    _registry.owner = this;
    _registry.world = _world.get();
    _structure = std::make_unique<PhysicsStructureBuilder>(_registry);
    _sync = std::make_unique<PhysicsSceneSync>(_registry, *_structure);
    _contacts = std::make_unique<PhysicsContactDispatcher>(_registry);
}

// Constraints go before the bodies they connect. Each loop walks a copy, because the Forget
// functions take entries out of the registry's lists; they are used instead of the Unregister ones
// so that no trigger exit is sent during teardown.
PhysicsWorld::~PhysicsWorld() {
    // Normally everything has unregistered in its OnDisable before the engine drops its systems.
    for (Joint* joint : std::vector<Joint*>(_registry.joints))
        ForgetJoint(*joint);
    for (Collider* collider : std::vector<Collider*>(_registry.colliders))
        ForgetCollider(*collider);
    for (Rigidbody* body : std::vector<Rigidbody*>(_registry.bodies))
        ForgetBody(*body);
    // Reset by hand: in plain member order _filter would be destroyed first, while the world's
    // pair cache still points to it.
    _world.reset();
}

int PhysicsWorld::ColliderCount() const {
    return static_cast<int>(_registry.colliders.size());
}

int PhysicsWorld::BodyCount() const {
    return static_cast<int>(_registry.bodies.size());
}

// ---- Settings -------------------------------------------------------------------------------------

void PhysicsWorld::SetGravity(const Vector3& gravity) {
    _registry.gravity = gravity;
    _world->setGravity(ToBt(gravity));
    // Bullet stores gravity in each rigid body and its world setter passes over sleeping ones, so
    // the settings are applied again per body. A component whose Bullet body is not made yet has a
    // null _body and is skipped.
    for (Rigidbody* body : _registry.bodies) {
        if (body->_body) _structure->ApplyBodySettings(*body, false);
    }
}

void PhysicsWorld::SetLayerCollision(int layerA, int layerB, bool collide) {
    if (!PhysicsLayers::IsValid(layerA) || !PhysicsLayers::IsValid(layerB)) {
        Fail("PhysicsWorld::SetLayerCollision",
             "layers " + std::to_string(layerA) + " and " + std::to_string(layerB) + " must both be in 0..31",
             "the collision matrix is unchanged");
        return;
    }
    if (GetLayerCollision(layerA, layerB) == collide) return;
    // The row is one layer and the bit is the other. Both directions are written to keep the
    // matrix symmetric, which ShouldPair relies on. Switching off 3 and 5 clears bit 5 (0x20) in
    // row 3 and bit 3 (0x08) in row 5.
    auto set = [&](int row, int column) {
        if (collide) {
            _registry.layerCollision[row] |= 1u << column;
        } else {
            _registry.layerCollision[row] &= ~(1u << column);
        }
    };
    set(layerA, layerB);
    set(layerB, layerA);
    _structure->RefreshAllPairs();
}

bool PhysicsWorld::GetLayerCollision(int layerA, int layerB) const {
    return _registry.LayersCollide(layerA, layerB);
}

// ---- Registration ---------------------------------------------------------------------------------

void PhysicsWorld::RegisterCollider(Collider& collider) {
    if (collider._world == this) return;
    _unloading = false;
    collider._world = this;
    collider._registryIndex = static_cast<int>(_registry.colliders.size());
    _registry.colliders.push_back(&collider);
    collider._moveListener.Listen(*_sync, collider);
    _structure->Queue(collider);
}

// The pairs are taken before ForgetCollider, which also takes them but throws them away. Their
// exits are sent once the collider has left the registry.
void PhysicsWorld::UnregisterCollider(Collider& collider) {
    if (collider._world != this) return;
    // Take it out of Bullet first so that whatever the exit callbacks do sees a consistent world.
    std::vector<PhysicsContactDispatcher::TriggerPair> ended = _contacts->TakePairsOf(collider);
    ForgetCollider(collider);
    if (_unloading) return;
    for (PhysicsContactDispatcher::TriggerPair& pair : ended)
        _contacts->SendTriggerExit(pair);
}

void PhysicsWorld::ForgetCollider(Collider& collider) {
    if (collider._world != this) return;
    _contacts->TakePairsOf(collider);
    _sync->Forget(collider);
    _structure->DetachCollider(collider);
    // Freed only after the detach, since Bullet's objects and compounds hold shapes by plain
    // pointer.
    collider._shape.reset();
    collider._shapeBuilt = false;
    SwapRemove(_registry.colliders, collider);
    collider._world = nullptr;
}

void PhysicsWorld::RegisterBody(Rigidbody& body) {
    if (body._world == this) return;
    _unloading = false;
    body._world = this;
    body._registryIndex = static_cast<int>(_registry.bodies.size());
    _registry.bodies.push_back(&body);
    body._moveListener.Listen(*_sync, body);
    _structure->NoteNewBody();
    // Only the colliders below it can change hands.
    for (Collider* collider : body.GameObject().GetComponentsInChildren<Collider>()) {
        // A collider not registered yet is passed over; its own RegisterCollider will queue it.
        if (collider->_world == this) _structure->Queue(*collider);
    }
}

void PhysicsWorld::UnregisterBody(Rigidbody& body) {
    ForgetBody(body);
}

// Velocities are read and both collider lists walked before DestroyBody takes the Bullet body
// away. The queued colliders get their new place at the next structure pass, not here.
void PhysicsWorld::ForgetBody(Rigidbody& body) {
    if (body._world != this) return;
    if (body._body) {
        // Carry the motion over to a later re-enable of the same component.
        body._pendingVelocity = FromBt(body._body->getLinearVelocity());
        body._pendingAngularVelocity = FromBt(body._body->getAngularVelocity());
    }
    // Its colliders become static or join a body further up.
    for (Collider* collider : body._children)
        _structure->Queue(*collider);
    for (Collider* collider : body._attachedTriggers)
        _structure->Queue(*collider);
    _sync->Forget(body);
    _structure->DestroyBody(body);
    SwapRemove(_registry.bodies, body);
    body._world = nullptr;
}

void PhysicsWorld::RegisterJoint(Joint& joint) {
    if (joint._world == this) return;
    joint._world = this;
    joint._registryIndex = static_cast<int>(_registry.joints.size());
    _registry.joints.push_back(&joint);
}

void PhysicsWorld::UnregisterJoint(Joint& joint) {
    ForgetJoint(joint);
}

void PhysicsWorld::ForgetJoint(Joint& joint) {
    if (joint._world != this) return;
    _structure->DestroyConstraint(joint);
    SwapRemove(_registry.joints, joint);
    joint._world = nullptr;
}

Rigidbody* PhysicsWorld::FindBodyInParents(const GameObject& object) {
    for (const Transform* t = &object.Transform(); t; t = t->Parent()) {
        for (const auto& component : t->GameObject().Components()) {
            auto* body = dynamic_cast<Rigidbody*>(component.get());
            // A disabled or destroyed body does not end the climb, so a collider joins the next
            // enabled body further up, or none when the result is null.
            if (body && !body->IsDestroyed() && body->IsActiveAndEnabled()) return body;
        }
    }
    return nullptr;
}

// ---- Forwarded to the structure builder for the components ----------------------------------------

bool PhysicsWorld::StructurePending() const {
    return _structure->Pending();
}

void PhysicsWorld::EnsureStructure() {
    _structure->EnsureStructure();
}

void PhysicsWorld::ApplyBodySettings(Rigidbody& body, bool massChanged) {
    _structure->ApplyBodySettings(body, massChanged);
}

void PhysicsWorld::DestroyConstraint(Joint& joint) {
    _structure->DestroyConstraint(joint);
}

// ---- Step -----------------------------------------------------------------------------------------

void PhysicsWorld::SyncForQuery() {
    // Read before the sync: a change made while it runs leaves the stored epoch behind, and the
    // next query syncs in full again. With 7 stored and 8 current the short path is refused; with
    // 7 and 7 and nothing pending, only moved transforms are applied.
    const uint64_t epoch = ChangeEpoch::Current();
    if (_querySynced && epoch == _queryEpoch && !_structure->Pending()) {
        _sync->SyncMoved();
        return;
    }
    _sync->Sync(false);
    _queryEpoch = epoch;
    _querySynced = true;
}

void PhysicsWorld::SyncTransforms() {
    _sync->Sync(false);
}

void PhysicsWorld::FixedStep(float fixedDeltaTime) {
    _unloading = false;
    // Written as a negation so that NaN is refused along with zero and negative steps.
    if (!(fixedDeltaTime > 0)) return;
    _sync->Sync(true);
    for (Rigidbody* body : _registry.bodies) {
        if (!body->_body || !body->_inWorld) continue;
        btRigidBody& rb = *body->_body;
        // Taken before the pending angular acceleration is added, so the snapshot holds the
        // velocities as the sync left them.
        body->_preStepVelocity = FromBt(rb.getLinearVelocity());
        body->_preStepAngularVelocity = FromBt(rb.getAngularVelocity());
        body->_activeBeforeStep = rb.isActive();
        // Acceleration becomes a change of velocity: 10 about an axis with a step of 0.02 adds
        // 0.2, and an angular factor of 0 on that axis cancels it. The body is woken because
        // Bullet does not integrate sleeping ones.
        if (body->_pendingAngularAcceleration != Vector3::Zero()) {
            if (!body->_isKinematic) {
                rb.setAngularVelocity(rb.getAngularVelocity() +
                                      ToBt(body->_pendingAngularAcceleration * fixedDeltaTime) *
                                          rb.getAngularFactor());
                rb.activate(true);
            }
            // Cleared for kinematic bodies too, or the stored value would act later if the body
            // became dynamic.
            body->_pendingAngularAcceleration = Vector3::Zero();
        }
    }
    // With zero substeps Bullet takes one step of exactly the time given and neither accumulates
    // nor interpolates.
    _world->stepSimulation(fixedDeltaTime, 0, fixedDeltaTime);
    ++_stepCount;
    _sync->WriteBackBodies();
    _sync->SyncColliders();  // triggers and descendants that rode along with the bodies
    // The step found its boxes and pairs from the poses before it moved the bodies. They are
    // computed again so that Deliver works with the poses after the step.
    _world->updateAabbs();
    _world->computeOverlappingPairs();
    _contacts->Deliver();
}

void PhysicsWorld::SceneUnloading() {
    // Every object of the scene is about to be destroyed: nobody is told about the exits.
    _unloading = true;
    // _unloading stays set until the next collider or body registration or the next step, so
    // colliders unregistered meanwhile skip their exits.
    _contacts->Clear();
}

// ---- Pair rules -----------------------------------------------------------------------------------

bool PhysicsWorld::ShouldPair(const btCollisionObject& a, const btCollisionObject& b) const {
    struct Side {
        const Rigidbody* body = nullptr;
        bool trigger = false;
        bool dynamic = false;
        uint32_t layers = 0;    // layers of its colliders
        uint32_t collides = 0;  // layers they collide with
    };
    auto describe = [this](const btCollisionObject& object, Side& side) {
        if (const Collider* collider = ColliderOf(&object)) {
            side.body = collider->_attached;
            side.trigger = collider->_builtTrigger;
            side.layers = LayerMask::FromLayer(collider->_syncedLayer).value;
            side.collides = PhysicsLayers::IsValid(collider->_syncedLayer)
                                ? _registry.layerCollision[collider->_syncedLayer]
                                : 0;
            return true;
        }
        if (const Rigidbody* body = BodyOf(&object)) {
            side.body = body;
            side.dynamic = !body->_isKinematic;
            // A body is one Bullet object, so it carries the union of its children's layers:
            // children on 2 and 4 give 0x14, and an object that collides with layer 4 alone still
            // pairs with it.
            for (const Collider* child : body->_children) {
                if (!PhysicsLayers::IsValid(child->_syncedLayer)) continue;
                side.layers |= 1u << child->_syncedLayer;
                side.collides |= _registry.layerCollision[child->_syncedLayer];
            }
            return true;
        }
        return false;
    };
    Side sa, sb;
    if (!describe(a, sa) || !describe(b, sb)) return false;
    // The null test matters: two objects without a body both have null here and must not count as
    // one body.
    if (sa.body && sa.body == sb.body) return false;  // one body never touches itself
    // One direction is enough because the matrix is symmetric.
    if ((sa.layers & sb.collides) == 0) return false;
    // Trigger pairs need a body on either side, kinematic or not. Solid pairs need a dynamic one,
    // so kinematic against static or kinematic is dropped.
    if (sa.trigger || sb.trigger) return sa.body || sb.body;
    return sa.dynamic || sb.dynamic;
}

uint32_t PhysicsWorld::BodyLayerBits(const Rigidbody& body) const {
    return _registry.BodyLayerBits(body);
}

}  // namespace eng
