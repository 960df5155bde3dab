#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/math/Mathf.h"
#include "engine/physics/BulletConvert.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Joint.h"
#include "engine/physics/Rigidbody.h"

namespace eng {

using bullet::BodyOf;
using bullet::ColliderOf;
using bullet::FromBt;
using bullet::ToBt;

namespace {

bool SameMatrix(const Matrix4x4& a, const Matrix4x4& b) {
    return std::memcmp(a.m, b.m, sizeof a.m) == 0;
}

bool IsTriggerObject(const btCollisionObject* object) {
    const Collider* collider = ColliderOf(object);
    return collider && collider->IsTrigger();
}

// Trigger pairs are tested by the world after each step; the solver never sees them.
void NearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher, const btDispatcherInfo& info) {
    const auto* a = static_cast<const btCollisionObject*>(pair.m_pProxy0->m_clientObject);
    const auto* b = static_cast<const btCollisionObject*>(pair.m_pProxy1->m_clientObject);
    if (IsTriggerObject(a) || IsTriggerObject(b)) return;
    btCollisionDispatcher::defaultNearCallback(pair, dispatcher, info);
}

int Depth(const Transform& t) {
    int depth = 0;
    for (const Transform* p = t.Parent(); p; p = p->Parent())
        ++depth;
    return depth;
}

}  // namespace

template <class T>
void PhysicsWorld::SwapRemove(std::vector<T*>& list, T& item) {
    const int index = item._registryIndex;
    if (index < 0 || index >= static_cast<int>(list.size()) || list[index] != &item) return;
    list[index] = list.back();
    list[index]->_registryIndex = index;
    list.pop_back();
    item._registryIndex = -1;
}

// ---- Broadphase filter ----------------------------------------------------------------------------

class PhysicsWorld::PairFilter : public btOverlapFilterCallback {
public:
    explicit PairFilter(const PhysicsWorld& world) : _world(world) {}
    bool needBroadphaseCollision(btBroadphaseProxy* proxy0, btBroadphaseProxy* proxy1) const override {
        return _world.ShouldPair(*static_cast<const btCollisionObject*>(proxy0->m_clientObject),
                                 *static_cast<const btCollisionObject*>(proxy1->m_clientObject));
    }

private:
    const PhysicsWorld& _world;
};

// ---- Construction ---------------------------------------------------------------------------------

PhysicsWorld::PhysicsWorld() {
    _configuration = std::make_unique<btDefaultCollisionConfiguration>();
    _dispatcher = std::make_unique<btCollisionDispatcher>(_configuration.get());
    _dispatcher->setNearCallback(&NearCallback);
    _broadphase = std::make_unique<btDbvtBroadphase>();
    _solver = std::make_unique<btSequentialImpulseConstraintSolver>();
    _world = std::make_unique<btDiscreteDynamicsWorld>(_dispatcher.get(), _broadphase.get(), _solver.get(),
                                                       _configuration.get());
    _world->setGravity(ToBt(_gravity));
    _filter = std::make_unique<PairFilter>(*this);
    _world->getPairCache()->setOverlapFilterCallback(_filter.get());
    _fixedBody = std::make_unique<btRigidBody>(0.0f, nullptr, nullptr);
    _layerCollision.fill(0xffffffffu);
}

PhysicsWorld::~PhysicsWorld() {
    // Normally everything has unregistered in its OnDisable before the engine drops its systems.
    for (Joint* joint : std::vector<Joint*>(_joints))
        ForgetJoint(*joint);
    for (Collider* collider : std::vector<Collider*>(_colliders))
        ForgetCollider(*collider);
    for (Rigidbody* body : std::vector<Rigidbody*>(_bodies))
        ForgetBody(*body);
    _world.reset();
}

// ---- Settings -------------------------------------------------------------------------------------

void PhysicsWorld::SetGravity(const Vector3& gravity) {
    _gravity = gravity;
    _world->setGravity(ToBt(gravity));
    for (Rigidbody* body : _bodies) {
        if (body->_body) ApplyBodySettings(*body, false);
    }
}

void PhysicsWorld::SetLayerCollision(int layerA, int layerB, bool collide) {
    if (!PhysicsLayers::IsValid(layerA) || !PhysicsLayers::IsValid(layerB)) {
        Log::Error("PhysicsWorld::SetLayerCollision: layers " + std::to_string(layerA) + " and " +
                   std::to_string(layerB) + " must both be in 0..31");
        return;
    }
    if (GetLayerCollision(layerA, layerB) == collide) return;
    auto set = [&](int row, int column) {
        if (collide) {
            _layerCollision[row] |= 1u << column;
        } else {
            _layerCollision[row] &= ~(1u << column);
        }
    };
    set(layerA, layerB);
    set(layerB, layerA);
    RefreshAllPairs();
}

bool PhysicsWorld::GetLayerCollision(int layerA, int layerB) const {
    return LayersCollide(layerA, layerB);
}

bool PhysicsWorld::LayersCollide(int a, int b) const {
    if (!PhysicsLayers::IsValid(a) || !PhysicsLayers::IsValid(b)) return false;
    return (_layerCollision[a] & (1u << b)) != 0;
}

// ---- Registration ---------------------------------------------------------------------------------

void PhysicsWorld::RegisterCollider(Collider& collider) {
    if (collider._world == this) return;
    _unloading = false;
    collider._world = this;
    collider._registryIndex = static_cast<int>(_colliders.size());
    _colliders.push_back(&collider);
    _toPlace.push_back(&collider);
}

void PhysicsWorld::UnregisterCollider(Collider& collider) {
    if (collider._world != this) return;
    // Take it out of Bullet first so that whatever the exit callbacks do sees a consistent world.
    std::vector<TriggerPair> ended = TakePairsOf(collider);
    ForgetCollider(collider);
    if (_unloading) return;
    for (TriggerPair& pair : ended)
        SendTriggerExit(pair);
}

void PhysicsWorld::ForgetCollider(Collider& collider) {
    if (collider._world != this) return;
    TakePairsOf(collider);
    DetachCollider(collider);
    collider._shape.reset();
    collider._shapeBuilt = false;
    SwapRemove(_colliders, collider);
    collider._world = nullptr;
}

void PhysicsWorld::RegisterBody(Rigidbody& body) {
    if (body._world == this) return;
    _unloading = false;
    body._world = this;
    body._registryIndex = static_cast<int>(_bodies.size());
    _bodies.push_back(&body);
    _newBodies = true;
    // Only the colliders below it can change hands.
    for (Collider* collider : body.GameObject().GetComponentsInChildren<Collider>()) {
        if (collider->_world == this) _toPlace.push_back(collider);
    }
}

void PhysicsWorld::UnregisterBody(Rigidbody& body) {
    ForgetBody(body);
}

void PhysicsWorld::ForgetBody(Rigidbody& body) {
    if (body._world != this) return;
    if (body._body) {
        // Carry the motion over to a later re-enable of the same component.
        body._pendingVelocity = FromBt(body._body->getLinearVelocity());
        body._pendingAngularVelocity = FromBt(body._body->getAngularVelocity());
    }
    // Its colliders become static or join a body further up.
    for (Collider* collider : body._children)
        _toPlace.push_back(collider);
    for (Collider* collider : body._attachedTriggers)
        _toPlace.push_back(collider);
    DestroyBody(body);
    SwapRemove(_bodies, body);
    body._world = nullptr;
}

void PhysicsWorld::RegisterJoint(Joint& joint) {
    if (joint._world == this) return;
    joint._world = this;
    joint._registryIndex = static_cast<int>(_joints.size());
    _joints.push_back(&joint);
}

void PhysicsWorld::UnregisterJoint(Joint& joint) {
    ForgetJoint(joint);
}

void PhysicsWorld::ForgetJoint(Joint& joint) {
    if (joint._world != this) return;
    DestroyConstraint(joint);
    SwapRemove(_joints, joint);
    joint._world = nullptr;
}

Rigidbody* PhysicsWorld::FindBodyInParents(const GameObject& object) {
    for (const Transform* t = &object.Transform(); t; t = t->Parent()) {
        for (const auto& component : t->GameObject().Components()) {
            auto* body = dynamic_cast<Rigidbody*>(component.get());
            if (body && !body->IsDestroyed() && body->IsActiveAndEnabled()) return body;
        }
    }
    return nullptr;
}

// ---- Structure ------------------------------------------------------------------------------------

void PhysicsWorld::EnsureStructure() {
    if (_newBodies) {
        _newBodies = false;
        for (Rigidbody* body : _bodies) {
            if (!body->_body) CreateBody(*body);
        }
    }
    if (!_toPlace.empty()) {
        std::vector<Ref<Collider>> toPlace;
        toPlace.swap(_toPlace);
        for (const Ref<Collider>& collider : toPlace) {
            if (collider && collider->_world == this) PlaceCollider(*collider);
        }
    }
    FinishStructure();
}

void PhysicsWorld::FinishStructure() {
    for (Rigidbody* body : _bodies) {
        if (body->_body && body->_compoundDirty) RebuildCompound(*body);
    }
    for (Joint* joint : _joints) {
        if (!joint->_constraint) ConnectJoint(*joint);
    }
}

bool PhysicsWorld::ShapeOutdated(const Collider& collider) const {
    if (!collider._shapeBuilt) return true;
    if (collider.CurrentShapeKey() != collider._builtKey) return true;
    return !SameMatrix(collider.Transform().LocalToWorldMatrix(), collider._syncedWorld) &&
           collider.Transform().LossyScale() != collider._builtScale;
}

void PhysicsWorld::PlaceCollider(Collider& collider) {
    Rigidbody* body = FindBodyInParents(collider.GameObject());
    if (body && body->_world != this) body = nullptr;
    const bool trigger = collider._isTrigger;
    if (body && !trigger && !collider.CanJoinBody()) {
        if (!collider._warnedMeshOnBody) {
            collider._warnedMeshOnBody = true;
            Log::Warning("MeshCollider on '" + collider.GameObject().Name() +
                         "' is under a Rigidbody; mesh colliders are static only, so it stays a static "
                         "collider that follows its transform");
        }
        body = nullptr;
    }
    const bool outdated = ShapeOutdated(collider);
    const bool joins = body && !trigger;
    if (joins) {
        if (collider._inCompound && collider._attached == body && !outdated) return;
        DetachCollider(collider);
        if (outdated) BuildShape(collider);
        if (!collider._shape) return;
        collider._attached = body;
        collider._inCompound = true;
        collider._builtTrigger = false;
        collider._syncedLayer = collider.GameObject().Layer();
        body->_children.push_back(&collider);
        body->_compoundDirty = true;
        return;
    }
    const bool placed = collider._object || (collider._shapeBuilt && !collider._shape);
    if (placed && !collider._inCompound && collider._builtTrigger == trigger &&
        collider._attached == (trigger ? body : nullptr) && !outdated) {
        return;
    }
    DetachCollider(collider);
    if (outdated) BuildShape(collider);
    CreateOwnObject(collider, trigger ? body : nullptr);
}

void PhysicsWorld::BuildShape(Collider& collider) {
    collider._shape.reset();
    const Vector3 scale = collider.Transform().LossyScale();
    collider._shape = collider.CreateShape(scale);
    if (collider._shape) collider._shape->setUserPointer(&collider);
    collider._builtKey = collider.CurrentShapeKey();
    collider._builtScale = scale;
    collider._shapeBuilt = true;
}

void PhysicsWorld::CreateOwnObject(Collider& collider, Rigidbody* body) {
    collider._builtTrigger = collider._isTrigger;
    collider._syncedLayer = collider.GameObject().Layer();
    collider._attached = body;
    if (body) body->_attachedTriggers.push_back(&collider);
    if (!collider._shape) return;
    auto object = std::make_unique<btCollisionObject>();
    object->setCollisionShape(collider._shape.get());
    int flags = btCollisionObject::CF_STATIC_OBJECT;
    if (collider._isTrigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    object->setCollisionFlags(flags);
    object->setUserIndex(bullet::kTagCollider);
    object->setUserPointer(&collider);
    collider._object = std::move(object);
    PoseOwnObject(collider);
    _world->addCollisionObject(collider._object.get());
}

void PhysicsWorld::PoseOwnObject(Collider& collider) {
    const Transform& t = collider.Transform();
    const btTransform pose = bullet::ToBt(t.TransformPoint(collider._center), t.Rotation());
    collider._object->setWorldTransform(pose);
    collider._object->setInterpolationWorldTransform(pose);
    if (collider._object->getBroadphaseHandle()) _world->updateSingleAabb(collider._object.get());
    collider._syncedWorld = t.LocalToWorldMatrix();
    collider._builtCenter = collider._center;
}

void PhysicsWorld::DetachCollider(Collider& collider) {
    if (collider._object) {
        _world->removeCollisionObject(collider._object.get());
        collider._object.reset();
    }
    if (Rigidbody* body = collider._attached) {
        if (collider._inCompound) {
            // Removed by shape at once so the compound never holds a freed shape; the body is
            // rebuilt (and its child indices renumbered) before anything reads them again.
            if (body->_compound && collider._shape) body->_compound->removeChildShape(collider._shape.get());
            if (body->_body && body->_body->getCollisionShape() == collider._shape.get()) {
                body->_body->setCollisionShape(body->_compound.get());
            }
            auto& children = body->_children;
            children.erase(std::remove(children.begin(), children.end(), &collider), children.end());
            body->_compoundDirty = true;
        } else {
            auto& triggers = body->_attachedTriggers;
            triggers.erase(std::remove(triggers.begin(), triggers.end(), &collider), triggers.end());
        }
    }
    collider._attached = nullptr;
    collider._inCompound = false;
}

void PhysicsWorld::CreateBody(Rigidbody& body) {
    body._compound = std::make_unique<btCompoundShape>(true, 0);
    btRigidBody::btRigidBodyConstructionInfo info(1.0f, nullptr, body._compound.get(), btVector3(1, 1, 1));
    body._body = std::make_unique<btRigidBody>(info);
    body._body->setUserIndex(bullet::kTagBody);
    body._body->setUserPointer(&body);
    body._body->setLinearVelocity(ToBt(body._pendingVelocity));
    body._body->setAngularVelocity(ToBt(body._pendingAngularVelocity));
    body._pendingVelocity = body._pendingAngularVelocity = Vector3::Zero();
    body._compoundDirty = true;
    body._inWorld = false;
}

void PhysicsWorld::RebuildCompound(Rigidbody& body) {
    DestroyConstraintsOf(body);  // their frames are relative to the old centre of mass
    if (body._inWorld) RemoveBodyFromWorld(body);
    const Transform& t = body.Transform();
    const Vector3 position = t.Position();
    const Quaternion rotation = t.Rotation();
    const Quaternion inverse = Quaternion::Inverse(rotation);
    const Matrix4x4 toBody = t.LocalToWorldMatrix().Inverse();

    // Centre of mass: the volume-weighted centre of the colliders (their plain average when all
    // are flat), in the object's rotated frame.
    std::vector<Vector3> centres;
    Vector3 weighted;
    float volume = 0;
    for (Collider* child : body._children) {
        const Vector3 local = inverse * (child->Transform().TransformPoint(child->_center) - position);
        centres.push_back(local);
        const float v = child->Volume(child->_builtScale);
        weighted += local * v;
        volume += v;
    }
    Vector3 com;
    if (volume > 1e-9f) {
        com = weighted / volume;
    } else if (!centres.empty()) {
        for (const Vector3& c : centres)
            com += c;
        com /= static_cast<float>(centres.size());
    }

    // A lone collider on the body's own object sits exactly at the centre of mass: the body uses
    // its shape directly, which spares Bullet the compound algorithms (the common case: crates,
    // bones, pickups). Otherwise the colliders are children of a compound, in _children order.
    const bool direct =
        body._children.size() == 1 && &body._children.front()->GameObject() == &body.GameObject();
    auto compound =
        std::make_unique<btCompoundShape>(true, direct ? 0 : static_cast<int>(body._children.size()));
    for (size_t i = 0; i < body._children.size(); ++i) {
        Collider* child = body._children[i];
        const Quaternion childRotation = inverse * child->Transform().Rotation();
        if (!direct)
            compound->addChildShape(bullet::ToBt(centres[i] - com, childRotation), child->_shape.get());
        child->_syncedWorld = toBody * child->Transform().LocalToWorldMatrix();  // relative to the body
        child->_builtCenter = child->_center;
        child->_syncedLayer = child->GameObject().Layer();
    }
    body._body->setCollisionShape(direct ? body._children.front()->_shape.get() : compound.get());
    body._compound = std::move(compound);
    body._centerOfMass = com;
    body._compoundDirty = false;

    ApplyBodySettings(body, true);
    const btTransform pose = bullet::ToBt(position + rotation * com, rotation);
    body._body->setCenterOfMassTransform(pose);
    body._body->setInterpolationWorldTransform(pose);
    body._syncedMatrix = t.LocalToWorldMatrix();
    AddBodyToWorld(body);
}

void PhysicsWorld::AddBodyToWorld(Rigidbody& body) {
    if (body._inWorld) return;
    _world->addRigidBody(body._body.get());
    body._inWorld = true;
    ApplyBodySettings(body, false);  // adding resets gravity
}

void PhysicsWorld::RemoveBodyFromWorld(Rigidbody& body) {
    if (!body._inWorld) return;
    _world->removeRigidBody(body._body.get());
    body._inWorld = false;
}

void PhysicsWorld::DestroyBody(Rigidbody& body) {
    DestroyConstraintsOf(body);
    for (Collider* child : std::vector<Collider*>(body._children))
        DetachCollider(*child);
    for (Collider* trigger : std::vector<Collider*>(body._attachedTriggers))
        DetachCollider(*trigger);
    if (body._body) RemoveBodyFromWorld(body);
    body._body.reset();
    body._compound.reset();
    body._children.clear();
    body._attachedTriggers.clear();
    body._compoundDirty = true;
}

void PhysicsWorld::ApplyBodySettings(Rigidbody& body, bool massChanged) {
    btRigidBody& rb = *body._body;
    const bool kinematicChanged = body._appliedKinematic != body._isKinematic;
    const float mass = std::max(body._mass, 1e-4f);
    if (massChanged || kinematicChanged || body._appliedMass != mass) {
        if (body._isKinematic) {
            rb.setMassProps(0, btVector3(0, 0, 0));
        } else {
            btVector3 inertia(0, 0, 0);
            if (body._children.size() == 1) {
                body._children.front()->_shape->calculateLocalInertia(mass, inertia);
            } else if (!body._children.empty()) {
                body._compound->calculateLocalInertia(mass, inertia);
            } else {
                inertia.setValue(0.1f * mass, 0.1f * mass, 0.1f * mass);  // a 0.5 m ball
            }
            rb.setMassProps(mass, inertia);
        }
        // setMassProps marks a zero mass as static; a kinematic body must not be.
        int flags = rb.getCollisionFlags() &
                    ~(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_KINEMATIC_OBJECT);
        if (body._isKinematic) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
        rb.setCollisionFlags(flags);
        rb.updateInertiaTensor();
        body._appliedMass = mass;
    }
    if (kinematicChanged || massChanged) {
        if (body._isKinematic) {
            rb.forceActivationState(DISABLE_DEACTIVATION);
            rb.setInterpolationWorldTransform(rb.getWorldTransform());  // no velocity from a stale pose
            rb.setLinearVelocity(btVector3(0, 0, 0));
            rb.setAngularVelocity(btVector3(0, 0, 0));
        } else {
            rb.forceActivationState(ACTIVE_TAG);
            rb.activate(true);
        }
        body._appliedKinematic = body._isKinematic;
        if (kinematicChanged && body._inWorld && rb.getBroadphaseHandle()) RefreshPairs(rb);
    }
    const bool gravity = body._useGravity && !body._isKinematic;
    if (gravity) {
        rb.setFlags(rb.getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
        rb.setGravity(ToBt(_gravity));
    } else {
        rb.setFlags(rb.getFlags() | BT_DISABLE_WORLD_GRAVITY);
        rb.setGravity(btVector3(0, 0, 0));
    }
    body._appliedGravity = body._useGravity;
    auto damping = [](float drag) {
        return Mathf::Clamp(1.0f - std::exp(-std::max(drag, 0.0f)), 0.0f, 1.0f);
    };
    rb.setDamping(damping(body._drag), damping(body._angularDrag));
    body._appliedDrag = body._drag;
    body._appliedAngularDrag = body._angularDrag;
    const RigidbodyConstraints c = body._constraints;
    auto free = [&](RigidbodyConstraints flag) { return HasConstraint(c, flag) ? 0.0f : 1.0f; };
    rb.setLinearFactor(btVector3(free(RigidbodyConstraints::FreezePositionX),
                                 free(RigidbodyConstraints::FreezePositionY),
                                 free(RigidbodyConstraints::FreezePositionZ)));
    rb.setAngularFactor(btVector3(free(RigidbodyConstraints::FreezeRotationX),
                                  free(RigidbodyConstraints::FreezeRotationY),
                                  free(RigidbodyConstraints::FreezeRotationZ)));
    body._appliedConstraints = c;
    // Fast small parts would pass through thin walls in one step; sweep them.
    if (!body._isKinematic && !body._children.empty()) {
        btVector3 min, max;
        rb.getCollisionShape()->getAabb(btTransform::getIdentity(), min, max);
        const btVector3 size = max - min;
        const float half = 0.5f * size[size.minAxis()];
        rb.setCcdMotionThreshold(half);
        rb.setCcdSweptSphereRadius(0.8f * half);
    } else {
        rb.setCcdMotionThreshold(0);
    }
}

bool PhysicsWorld::SettingsChanged(const Rigidbody& body) const {
    return body._appliedMass != std::max(body._mass, 1e-4f) || body._appliedKinematic != body._isKinematic ||
           body._appliedGravity != body._useGravity || body._appliedDrag != body._drag ||
           body._appliedAngularDrag != body._angularDrag || body._appliedConstraints != body._constraints;
}

void PhysicsWorld::RefreshPairs(btCollisionObject& object) {
    // A new proxy: its pairs are dropped and found again through the filter (a changed layer,
    // matrix entry or kinematic flag), even when the object does not move.
    if (object.getBroadphaseHandle()) _world->refreshBroadphaseProxy(&object);
}

void PhysicsWorld::RefreshAllPairs() {
    for (Collider* collider : _colliders) {
        if (collider->_object) RefreshPairs(*collider->_object);
    }
    for (Rigidbody* body : _bodies) {
        if (body->_body && body->_inWorld) RefreshPairs(*body->_body);
    }
}

// ---- Joints ---------------------------------------------------------------------------------------

void PhysicsWorld::ConnectJoint(Joint& joint) {
    Rigidbody* a = joint.GameObject().GetComponent<Rigidbody>();
    if (!a || a->_world != this || !a->_body || !a->_inWorld) {
        if (!joint._warned && !a) {
            joint._warned = true;
            Log::Warning("Joint on '" + joint.GameObject().Name() + "' needs a Rigidbody on the same object");
        }
        return;
    }
    Rigidbody* b = joint._connectedBody.Get();
    if (b == a) {
        if (!joint._warned) {
            joint._warned = true;
            Log::Error("Joint on '" + joint.GameObject().Name() + "': field 'connectedBody' is its own body");
        }
        return;
    }
    if (!b && joint._hasConnectedBody) return;  // its body is gone: idle, not tied to the world
    if (b && (b->_world != this || !b->_body || !b->_inWorld)) return;  // waits for the body to enter
    joint._warned = false;

    if (!joint._framesValid || joint._framesBodyB != b) {
        // Frames from the poses of now: this is the joint's rest pose.
        const Transform& ta = a->Transform();
        const Vector3 anchorWorld = ta.TransformPoint(joint._anchor);
        Vector3 axis = ta.TransformDirection(joint._axis).Normalized();
        if (axis == Vector3::Zero()) axis = ta.Right();
        Vector3 secondary = ta.TransformDirection(joint.SecondaryAxis());
        secondary = (secondary - axis * Vector3::Dot(secondary, axis)).Normalized();
        if (secondary == Vector3::Zero()) {
            secondary = Vector3::Cross(axis, std::fabs(axis.y) < 0.9f ? Vector3::Up() : Vector3::Right())
                            .Normalized();
        }
        const Quaternion basis = Quaternion::FromBasis(axis, secondary, Vector3::Cross(axis, secondary));
        joint._frameAPosition = Quaternion::Inverse(ta.Rotation()) * (anchorWorld - ta.Position());
        joint._frameARotation = Quaternion::Inverse(ta.Rotation()) * basis;
        Vector3 connectedWorld = anchorWorld;
        if (!joint._autoConfigureConnectedAnchor) {
            connectedWorld =
                b ? b->Transform().TransformPoint(joint._connectedAnchor) : joint._connectedAnchor;
        }
        if (b) {
            const Transform& tb = b->Transform();
            joint._frameBPosition = Quaternion::Inverse(tb.Rotation()) * (connectedWorld - tb.Position());
            joint._frameBRotation = Quaternion::Inverse(tb.Rotation()) * basis;
            if (joint._autoConfigureConnectedAnchor)
                joint._connectedAnchor = tb.InverseTransformPoint(connectedWorld);
        } else {
            joint._frameBPosition = connectedWorld;
            joint._frameBRotation = basis;
            if (joint._autoConfigureConnectedAnchor) joint._connectedAnchor = connectedWorld;
        }
        joint._framesBodyB = b;
        joint._framesValid = true;
    }
    const btTransform frameA = bullet::ToBt(joint._frameAPosition - a->_centerOfMass, joint._frameARotation);
    const btTransform frameB =
        b ? bullet::ToBt(joint._frameBPosition - b->_centerOfMass, joint._frameBRotation)
          : bullet::ToBt(joint._frameBPosition, joint._frameBRotation);
    joint._constraint = joint.CreateConstraint(*a->_body, b ? *b->_body : *_fixedBody, frameA, frameB);
    if (!joint._constraint) return;
    _world->addConstraint(joint._constraint.get(), !joint._enableCollision);
    joint._bodyA = a;
    joint._bodyB = b;
    a->_body->activate(true);
    if (b) b->_body->activate(true);
}

void PhysicsWorld::DestroyConstraint(Joint& joint) {
    if (!joint._constraint) return;
    _world->removeConstraint(joint._constraint.get());
    joint._constraint.reset();
    joint._bodyA = joint._bodyB = nullptr;
}

void PhysicsWorld::DestroyConstraintsOf(Rigidbody& body) {
    for (Joint* joint : _joints) {
        if (joint->_constraint && (joint->_bodyA == &body || joint->_bodyB == &body))
            DestroyConstraint(*joint);
    }
}

// ---- Sync -----------------------------------------------------------------------------------------

void PhysicsWorld::SyncTransforms() {
    Sync(false);
}

void PhysicsWorld::Sync(bool applyMoves) {
    EnsureStructure();
    SyncBodies(applyMoves);
    SyncColliders();
    FinishStructure();
}

void PhysicsWorld::SyncBodies(bool applyMoves) {
    for (Rigidbody* body : _bodies) {
        if (!body->_body || body->_compoundDirty) continue;
        if (SettingsChanged(*body)) ApplyBodySettings(*body, false);
        if (!SameMatrix(body->Transform().LocalToWorldMatrix(), body->_syncedMatrix)) TeleportBody(*body);
        if (applyMoves && (body->_hasMoveTarget || body->_hasMoveRotation)) ApplyMove(*body);
    }
}

void PhysicsWorld::TeleportBody(Rigidbody& body) {
    const Transform& t = body.Transform();
    const Quaternion rotation = t.Rotation();
    const btTransform pose = bullet::ToBt(t.Position() + rotation * body._centerOfMass, rotation);
    btRigidBody& rb = *body._body;
    rb.setWorldTransform(pose);
    rb.setInterpolationWorldTransform(pose);  // a teleport: no velocity from the jump
    rb.activate(true);
    if (body._inWorld) _world->updateSingleAabb(&rb);
    body._syncedMatrix = t.LocalToWorldMatrix();
}

void PhysicsWorld::ApplyMove(Rigidbody& body) {
    Transform& t = body.Transform();
    const Vector3 position = body._hasMoveTarget ? body._movePosition : t.Position();
    const Quaternion rotation = body._hasMoveRotation ? body._moveRotation.Normalized() : t.Rotation();
    body._hasMoveTarget = body._hasMoveRotation = false;
    btRigidBody& rb = *body._body;
    const btTransform pose = bullet::ToBt(position + rotation * body._centerOfMass, rotation);
    rb.setWorldTransform(pose);
    // A kinematic body keeps its previous pose as the interpolation start, so the step derives
    // the velocity it pushes with; a dynamic one is simply placed.
    if (!body._isKinematic) rb.setInterpolationWorldTransform(pose);
    rb.activate(true);
    if (body._inWorld) _world->updateSingleAabb(&rb);
    t.SetPositionAndRotation(position, rotation);
    body._syncedMatrix = t.LocalToWorldMatrix();
}

void PhysicsWorld::SyncColliders() {
    for (size_t i = 0; i < _colliders.size(); ++i) {
        Collider& collider = *_colliders[i];
        const Transform& t = collider.Transform();
        const int layer = collider.GameObject().Layer();
        if (collider._isTrigger != collider._builtTrigger || ShapeOutdated(collider)) {
            PlaceCollider(collider);
            continue;
        }
        if (collider._object) {
            if (layer != collider._syncedLayer) {
                collider._syncedLayer = layer;
                RefreshPairs(*collider._object);
            }
            if (!SameMatrix(t.LocalToWorldMatrix(), collider._syncedWorld) ||
                collider._center != collider._builtCenter) {
                PoseOwnObject(collider);
            }
        } else if (collider._inCompound) {
            Rigidbody& body = *collider._attached;
            if (layer != collider._syncedLayer) {
                collider._syncedLayer = layer;
                if (body._body && body._inWorld) RefreshPairs(*body._body);
            }
            if (collider._center != collider._builtCenter) {
                body._compoundDirty = true;
            } else if (&collider.GameObject() != &body.GameObject() && !body._compoundDirty) {
                // A collider on a descendant may move relative to its body (animation).
                const Matrix4x4 relative =
                    body.Transform().LocalToWorldMatrix().Inverse() * t.LocalToWorldMatrix();
                if (!SameMatrix(relative, collider._syncedWorld))
                    UpdateCompoundChild(body, collider, relative);
            }
        }
    }
}

void PhysicsWorld::UpdateCompoundChild(Rigidbody& body, Collider& collider, const Matrix4x4& relative) {
    const auto it = std::find(body._children.begin(), body._children.end(), &collider);
    const int index = static_cast<int>(it - body._children.begin());
    if (it == body._children.end() || index >= body._compound->getNumChildShapes()) return;
    const Transform& bt = body.Transform();
    const Quaternion inverse = Quaternion::Inverse(bt.Rotation());
    const Vector3 local = inverse * (collider.Transform().TransformPoint(collider._center) - bt.Position());
    const Quaternion rotation = inverse * collider.Transform().Rotation();
    body._compound->updateChildTransform(index, bullet::ToBt(local - body._centerOfMass, rotation), true);
    collider._syncedWorld = relative;
}

// ---- Step -----------------------------------------------------------------------------------------

void PhysicsWorld::FixedStep(float fixedDeltaTime) {
    _unloading = false;
    if (!(fixedDeltaTime > 0)) return;
    Sync(true);
    for (Rigidbody* body : _bodies) {
        if (!body->_body || !body->_inWorld) continue;
        btRigidBody& rb = *body->_body;
        body->_preStepVelocity = FromBt(rb.getLinearVelocity());
        body->_preStepAngularVelocity = FromBt(rb.getAngularVelocity());
        body->_activeBeforeStep = rb.isActive();
        if (body->_pendingAngularAcceleration != Vector3::Zero()) {
            if (!body->_isKinematic) {
                rb.setAngularVelocity(rb.getAngularVelocity() +
                                      ToBt(body->_pendingAngularAcceleration * fixedDeltaTime) *
                                          rb.getAngularFactor());
                rb.activate(true);
            }
            body->_pendingAngularAcceleration = Vector3::Zero();
        }
    }
    _world->stepSimulation(fixedDeltaTime, 0, fixedDeltaTime);
    ++_stepCount;
    WriteBackBodies();
    SyncColliders();  // triggers and descendants that rode along with the bodies
    _world->updateAabbs();
    _world->computeOverlappingPairs();
    DeliverCallbacks();
}

void PhysicsWorld::WriteBackBodies() {
    std::vector<std::pair<int, Rigidbody*>> moved;
    for (Rigidbody* body : _bodies) {
        if (!body->_body || !body->_inWorld || body->_isKinematic) continue;
        if (!body->_activeBeforeStep && !body->_body->isActive()) continue;
        moved.emplace_back(Depth(body->Transform()), body);
    }
    // Parents first, so writing a parent does not displace a child already written.
    std::stable_sort(moved.begin(), moved.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    for (auto& [depth, body] : moved) {
        const btTransform& pose = body->_body->getWorldTransform();
        const Quaternion rotation = FromBt(pose.getRotation()).Normalized();
        const Vector3 position = FromBt(pose.getOrigin()) - rotation * body->_centerOfMass;
        body->Transform().SetPositionAndRotation(position, rotation);
    }
    for (auto& [depth, body] : moved) {
        body->_syncedMatrix = body->Transform().LocalToWorldMatrix();
        body->Transform().SetHasChanged(false);
    }
}

void PhysicsWorld::SceneUnloading() {
    // Every object of the scene is about to be destroyed: nobody is told about the exits.
    _unloading = true;
    _triggerPairs.clear();
    _touching.clear();
}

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
            side.collides =
                PhysicsLayers::IsValid(collider->_syncedLayer) ? _layerCollision[collider->_syncedLayer] : 0;
            return true;
        }
        if (const Rigidbody* body = BodyOf(&object)) {
            side.body = body;
            side.dynamic = !body->_isKinematic;
            for (const Collider* child : body->_children) {
                if (!PhysicsLayers::IsValid(child->_syncedLayer)) continue;
                side.layers |= 1u << child->_syncedLayer;
                side.collides |= _layerCollision[child->_syncedLayer];
            }
            return true;
        }
        return false;
    };
    Side sa, sb;
    if (!describe(a, sa) || !describe(b, sb)) return false;
    if (sa.body && sa.body == sb.body) return false;  // one body never touches itself
    if ((sa.layers & sb.collides) == 0) return false;
    if (sa.trigger || sb.trigger) return sa.body || sb.body;
    return sa.dynamic || sb.dynamic;
}

uint32_t PhysicsWorld::BodyLayerBits(const Rigidbody& body) const {
    uint32_t bits = 0;
    for (const Collider* child : body._children)
        bits |= LayerMask::FromLayer(child->_syncedLayer).value;
    return bits;
}

}  // namespace eng
