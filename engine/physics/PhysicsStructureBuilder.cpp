/*
 * Turns registered colliders, bodies and joints into Bullet objects and redoes them when they go
 * out of date. EnsureStructure creates bodies, places queued colliders, then lets FinishStructure
 * rebuild dirty compounds and connect joints, in that order, because a joint needs its bodies in
 * the world with their centre of mass known. A solid collider under a body becomes part of that
 * body's shape; triggers and the rest get a static object of their own. Changes to a body's
 * children reach the rebuild through _compoundDirty, while the _synced, _built and _applied fields
 * record what Bullet was last given, for later checks to compare against.
 */
#include "engine/physics/PhysicsStructureBuilder.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Failure.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/math/Mathf.h"
#include "engine/physics/BulletConvert.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Joint.h"
#include "engine/physics/PhysicsRegistry.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace eng {

using bullet::FromBt;
using bullet::ToBt;

// The massless _fixedBody stands in as the second end of a joint that has no connected body, so
// such a joint is held to a point in the world.
PhysicsStructureBuilder::PhysicsStructureBuilder(PhysicsRegistry& registry)
    : _registry(registry), _fixedBody(std::make_unique<btRigidBody>(0.0f, nullptr, nullptr)) {}

PhysicsStructureBuilder::~PhysicsStructureBuilder() = default;

// ---- Structure ------------------------------------------------------------------------------------

void PhysicsStructureBuilder::EnsureStructure() {
    // CreateBody only marks the compound dirty; a new body enters the world through
    // RebuildCompound in the FinishStructure call below, even when it has no colliders.
    if (_newBodies) {
        _newBodies = false;
        for (Rigidbody* body : _registry.bodies) {
            if (!body->_body) CreateBody(*body);
        }
    }
    if (!_toPlace.empty()) {
        // Swapped out first, so a collider queued while these are being placed lands in the
        // emptied member and not in the vector being walked.
        std::vector<Ref<Collider>> toPlace;
        toPlace.swap(_toPlace);
        for (const Ref<Collider>& collider : toPlace) {
            if (collider && collider->_world == _registry.owner) PlaceCollider(*collider);
        }
    }
    FinishStructure();
}

// Rebuilding a compound destroys the constraints of its body, so joints come second and are
// reconnected in the same call. A joint that could not connect keeps a null _constraint and is
// tried again next time.
void PhysicsStructureBuilder::FinishStructure() {
    for (Rigidbody* body : _registry.bodies) {
        if (body->_body && body->_compoundDirty) RebuildCompound(*body);
    }
    for (Joint* joint : _registry.joints) {
        if (!joint->_constraint) ConnectJoint(*joint);
    }
}

bool PhysicsStructureBuilder::ShapeOutdated(const Collider& collider) const {
    if (!collider._shapeBuilt) return true;
    if (collider.CurrentShapeKey() != collider._builtKey) return true;
    // For a collider with its own object, equal matrices spare the scale comparison. A compound
    // child keeps a matrix relative to its body in _syncedWorld, so there it is mostly the scale
    // that decides.
    return !PhysicsRegistry::SameMatrix(collider.Transform().LocalToWorldMatrix(), collider._syncedWorld) &&
           collider.Transform().LossyScale() != collider._builtScale;
}

// Brings a collider to the place its trigger flag and parents call for, and returns early when it
// is already there with a current shape. Otherwise it is detached before BuildShape runs, because
// that frees the old shape while a Bullet object or compound could still point to it.
void PhysicsStructureBuilder::PlaceCollider(Collider& collider) {
    Rigidbody* body = PhysicsWorld::FindBodyInParents(collider.GameObject());
    // A body of another world cannot take this collider, which is then placed as if it had no
    // body.
    if (body && body->_world != _registry.owner) body = nullptr;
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
        // Without a shape the collider stays out of _children, so the code that reads each child's
        // _shape can rely on it being set.
        if (!collider._shape) return;
        collider._attached = body;
        collider._inCompound = true;
        collider._builtTrigger = false;
        collider._syncedLayer = collider.GameObject().Layer();
        body->_children.push_back(&collider);
        // Only marked here: ten colliders joining one body in the same pass cost a single rebuild
        // in FinishStructure.
        body->_compoundDirty = true;
        return;
    }
    // A collider whose CreateShape gave nothing has no _object but still counts as placed;
    // otherwise each call would detach it and set it up again.
    const bool placed = collider._object || (collider._shapeBuilt && !collider._shape);
    if (placed && !collider._inCompound && collider._builtTrigger == trigger &&
        collider._attached == (trigger ? body : nullptr) && !outdated) {
        return;
    }
    DetachCollider(collider);
    if (outdated) BuildShape(collider);
    CreateOwnObject(collider, trigger ? body : nullptr);
}

// Precondition: the collider is detached, since the reset frees its old shape. _shapeBuilt is set
// even when CreateShape returns null, so ShapeOutdated does not ask for another attempt until the
// key or the scale changes.
void PhysicsStructureBuilder::BuildShape(Collider& collider) {
    collider._shape.reset();
    const Vector3 scale = collider.Transform().LossyScale();
    collider._shape = collider.CreateShape(scale);
    if (collider._shape) collider._shape->setUserPointer(&collider);
    collider._builtKey = collider.CurrentShapeKey();
    collider._builtScale = scale;
    collider._shapeBuilt = true;
}

void PhysicsStructureBuilder::CreateOwnObject(Collider& collider, Rigidbody* body) {
    collider._builtTrigger = collider._isTrigger;
    collider._syncedLayer = collider.GameObject().Layer();
    collider._attached = body;
    // Listed before the shape test, so that a trigger without a shape is also found and released
    // by DestroyBody.
    if (body) body->_attachedTriggers.push_back(&collider);
    if (!collider._shape) return;
    auto object = std::make_unique<btCollisionObject>();
    object->setCollisionShape(collider._shape.get());
    int flags = btCollisionObject::CF_STATIC_OBJECT;
    // Bullet still detects overlaps with such an object but applies no contact forces.
    if (collider._isTrigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    object->setCollisionFlags(flags);
    object->setUserIndex(bullet::kTagCollider);
    object->setUserPointer(&collider);
    collider._object = std::move(object);
    // Posed before it is added, so the broadphase proxy is created at the right place. There is no
    // proxy yet, so PoseOwnObject skips its bounds update.
    PoseOwnObject(collider);
    _registry.world->addCollisionObject(collider._object.get());
}

void PhysicsStructureBuilder::PoseOwnObject(Collider& collider) {
    const Transform& t = collider.Transform();
    // A btTransform carries no scale: the shape was built with it, and TransformPoint applies it
    // to the centre. A centre of (0, 1, 0) on an unrotated object at the origin with scale 2 ends
    // up at (0, 2, 0).
    const btTransform pose = bullet::ToBt(t.TransformPoint(collider._center), t.Rotation());
    collider._object->setWorldTransform(pose);
    collider._object->setInterpolationWorldTransform(pose);
    if (collider._object->getBroadphaseHandle()) _registry.world->updateSingleAabb(collider._object.get());
    collider._syncedWorld = t.LocalToWorldMatrix();
    collider._builtCenter = collider._center;
}

// Undoes whichever placement the collider has. Its shape is kept, so PlaceCollider can reuse it
// when it is not outdated.
void PhysicsStructureBuilder::DetachCollider(Collider& collider) {
    if (collider._object) {
        _registry.world->removeCollisionObject(collider._object.get());
        collider._object.reset();
    }
    if (Rigidbody* body = collider._attached) {
        if (collider._inCompound) {
            // Removed by shape at once so the compound never holds a freed shape; the body is
            // rebuilt (and its child indices renumbered) before anything reads them again.
            if (body->_compound && collider._shape) body->_compound->removeChildShape(collider._shape.get());
            // A lone child's shape can be the body's shape directly. The body then falls back to
            // its own compound, so it is not left pointing at a shape that BuildShape may free
            // next.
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

void PhysicsStructureBuilder::CreateBody(Rigidbody& body) {
    body._compound = std::make_unique<btCompoundShape>(true, 0);
    // Mass and inertia of 1 are placeholders; RebuildCompound replaces them through
    // ApplyBodySettings with massChanged set.
    btRigidBody::btRigidBodyConstructionInfo info(1.0f, nullptr, body._compound.get(), btVector3(1, 1, 1));
    body._body = std::make_unique<btRigidBody>(info);
    body._body->setUserIndex(bullet::kTagBody);
    body._body->setUserPointer(&body);
    body._body->setLinearVelocity(ToBt(body._pendingVelocity));
    body._body->setAngularVelocity(ToBt(body._pendingAngularVelocity));
    // Handed over once, then cleared, so creating the body again later does not bring back an old
    // velocity.
    body._pendingVelocity = body._pendingAngularVelocity = Vector3::Zero();
    body._compoundDirty = true;
    body._inWorld = false;
}

// Works on the body while it is out of the world, because shape, mass and pose all change; adding
// it back makes a new proxy from the final state. The btRigidBody itself is kept, so a dynamic
// body goes on with the velocity it had.
void PhysicsStructureBuilder::RebuildCompound(Rigidbody& body) {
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
    // Two colliders of volume 1 and 3 at x = 0 and x = 4 give weighted 12 and volume 4, so the
    // centre of mass is at x = 3.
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
    // The threshold keeps a sum of nearly zero out of the division. A body with no colliders takes
    // neither branch and keeps its centre of mass at the object's position.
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
        // Bullet puts a body's origin at its centre of mass, so children are stored relative to
        // it: the two colliders of the example above sit at x = -3 and x = 1.
        if (!direct)
            compound->addChildShape(bullet::ToBt(centres[i] - com, childRotation), child->_shape.get());
        child->_syncedWorld = toBody * child->Transform().LocalToWorldMatrix();  // relative to the body
        child->_builtCenter = child->_center;
        child->_syncedLayer = child->GameObject().Layer();
    }
    // The body must take its new shape before the next line frees the old compound. With a direct
    // shape the new compound is empty and kept only as the one DetachCollider falls back to.
    body._body->setCollisionShape(direct ? body._children.front()->_shape.get() : compound.get());
    body._compound = std::move(compound);
    body._centerOfMass = com;
    body._compoundDirty = false;

    // Needs the new shape in place, since inertia and sweep sizes are read from it. massChanged is
    // true because the inertia can differ even when the mass does not.
    ApplyBodySettings(body, true);
    const btTransform pose = bullet::ToBt(position + rotation * com, rotation);
    body._body->setCenterOfMassTransform(pose);
    body._body->setInterpolationWorldTransform(pose);
    // Recorded so that the next SyncBody does not take this pose for a teleport.
    body._syncedMatrix = t.LocalToWorldMatrix();
    AddBodyToWorld(body);
}

void PhysicsStructureBuilder::AddBodyToWorld(Rigidbody& body) {
    if (body._inWorld) return;
    // addRigidBody chooses the collision group from the static and kinematic flags, so those must
    // be set by now, as RebuildCompound does.
    _registry.world->addRigidBody(body._body.get());
    body._inWorld = true;
    ApplyBodySettings(body, false);  // adding resets gravity
}

// The body's constraints must be destroyed first, as both callers here do, or the world would keep
// joints to a body it has dropped.
void PhysicsStructureBuilder::RemoveBodyFromWorld(Rigidbody& body) {
    if (!body._inWorld) return;
    _registry.world->removeRigidBody(body._body.get());
    body._inWorld = false;
}

void PhysicsStructureBuilder::DestroyBody(Rigidbody& body) {
    DestroyConstraintsOf(body);
    // DetachCollider erases from _children, so the loop walks a copy; the same holds for the
    // triggers below.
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

// Mass, inertia and collision flags are redone only when the mass, the kinematic state or, through
// massChanged, the shape differs. Gravity, damping, axis locks and sweep sizes are written on each
// call.
void PhysicsStructureBuilder::ApplyBodySettings(Rigidbody& body, bool massChanged) {
    btRigidBody& rb = *body._body;
    const bool kinematicChanged = body._appliedKinematic != body._isKinematic;
    const float mass = body.UsableMass();
    if (massChanged || kinematicChanged || body._appliedMass != mass) {
        if (body._isKinematic) {
            rb.setMassProps(0, btVector3(0, 0, 0));
        } else {
            btVector3 inertia(0, 0, 0);
            if (body._children.size() == 1) {
                body._children.front()->_shape->calculateLocalInertia(mass, inertia);
            } else if (!body._children.empty()) {
                // Bullet estimates a compound's inertia from its bounding box, so this is coarser
                // than the single-shape case.
                body._compound->calculateLocalInertia(mass, inertia);
            } else {
                // A solid ball has 2/5 of mass times radius squared: 0.4 * 0.25 = 0.1 per unit of
                // mass. Zero inertia would keep the body from turning at all.
                inertia.setValue(0.1f * mass, 0.1f * mass, 0.1f * mass);  // a 0.5 m ball
            }
            rb.setMassProps(mass, inertia);
        }
        // setMassProps marks a zero mass as static; a kinematic body must not be.
        int flags = rb.getCollisionFlags() &
                    ~(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_KINEMATIC_OBJECT);
        if (body._isKinematic) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
        rb.setCollisionFlags(flags);
        // setMassProps changes only the local inertia; the world-space tensor the solver uses has
        // to be derived again.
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
            // The plain setActivationState does not leave DISABLE_DEACTIVATION, so a body that
            // stops being kinematic needs the forced form to be able to sleep again.
            rb.forceActivationState(ACTIVE_TAG);
            rb.activate(true);
        }
        body._appliedKinematic = body._isKinematic;
        // During a rebuild the body is out of the world and gets a new proxy when it is added, so
        // nothing needs refreshing then.
        if (kinematicChanged && body._inWorld && rb.getBroadphaseHandle()) RefreshPairs(rb);
    }
    const bool gravity = body._useGravity && !body._isKinematic;
    if (gravity) {
        rb.setFlags(rb.getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
        rb.setGravity(ToBt(_registry.gravity));
    } else {
        // With this flag set, neither addRigidBody nor the world's own setGravity gives the body
        // gravity back.
        rb.setFlags(rb.getFlags() | BT_DISABLE_WORLD_GRAVITY);
        rb.setGravity(btVector3(0, 0, 0));
    }
    body._appliedGravity = body._useGravity;
    // Bullet scales velocity by (1 - damping) to the power of the time step, so this damping
    // yields exp(-drag * dt). A drag of 1 gives about 0.632, leaving some 37% of the speed after a
    // second; a negative drag counts as 0.
    auto damping = [](float drag) {
        return Mathf::Clamp(1.0f - std::exp(-std::max(drag, 0.0f)), 0.0f, 1.0f);
    };
    rb.setDamping(damping(body.UsableDrag()), damping(body.UsableAngularDrag()));
    // The raw value is recorded, not the usable one that was applied, because SettingsChanged
    // compares raw drags. Mass is recorded and compared as UsableMass.
    body._appliedDrag = body._drag;
    body._appliedAngularDrag = body._angularDrag;
    const RigidbodyConstraints c = body._constraints;
    // A factor of 0 blocks motion along or around that world axis; 1 leaves it free.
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
        // Half the thinnest side is the motion per step above which Bullet sweeps. Bounds of 1 by
        // 0.2 by 1 give 0.1, and a swept sphere of radius 0.08, small enough to fit inside them.
        const float half = 0.5f * size[size.minAxis()];
        rb.setCcdMotionThreshold(half);
        rb.setCcdSweptSphereRadius(0.8f * half);
    } else {
        // A threshold of 0 turns sweeping off.
        rb.setCcdMotionThreshold(0);
    }
}

// Each pair compared here must be recorded by ApplyBodySettings; one left out would make SyncBody
// apply the settings again at every sync.
bool PhysicsStructureBuilder::SettingsChanged(const Rigidbody& body) const {
    return body._appliedMass != body.UsableMass() || body._appliedKinematic != body._isKinematic ||
           body._appliedGravity != body._useGravity || body._appliedDrag != body._drag ||
           body._appliedAngularDrag != body._angularDrag || body._appliedConstraints != body._constraints;
}

void PhysicsStructureBuilder::RefreshPairs(btCollisionObject& object) {
    // A new proxy: its pairs are dropped and found again through the filter (a changed layer,
    // matrix entry or kinematic flag), even when the object does not move.
    if (object.getBroadphaseHandle()) _registry.world->refreshBroadphaseProxy(&object);
}

// A compound child has no object of its own; its pairs are refreshed with its body's proxy.
void PhysicsStructureBuilder::RefreshAllPairs() {
    for (Collider* collider : _registry.colliders) {
        if (collider->_object) RefreshPairs(*collider->_object);
    }
    for (Rigidbody* body : _registry.bodies) {
        if (body->_body && body->_inWorld) RefreshPairs(*body->_body);
    }
}

// ---- Joints ---------------------------------------------------------------------------------------

void PhysicsStructureBuilder::ConnectJoint(Joint& joint) {
    // FinishStructure calls this until _constraint is set, so the early returns mean "not now",
    // and _warned keeps a lasting problem from being logged each time.
    Rigidbody* a = joint.GameObject().GetComponent<Rigidbody>();
    if (!a || a->_world != _registry.owner || !a->_body || !a->_inWorld) {
        if (!joint._warned && !a) {
            joint._warned = true;
            Warn("Joint on '" + joint.GameObject().Name() + "'", "needs a Rigidbody on the same object",
                 "it holds nothing");
        }
        return;
    }
    Rigidbody* b = joint._connectedBody.Get();
    if (b == a) {
        if (!joint._warned) {
            joint._warned = true;
            Fail("Joint on '" + joint.GameObject().Name() + "'", "field 'connectedBody' is its own body",
                 "it holds nothing");
        }
        return;
    }
    if (!b && joint._hasConnectedBody) return;  // its body is gone: idle, not tied to the world
    if (b && (b->_world != _registry.owner || !b->_body || !b->_inWorld))
        return;  // waits for the body to enter
    // Cleared once both ends are usable, so a later problem is reported anew.
    joint._warned = false;

    // Frames outlive the constraint. When a rebuild destroys and reconnects a joint, it keeps its
    // first rest pose and does not adopt the bent or stretched pose of that moment; only
    // invalidated frames or another connected body bring new ones.
    if (!joint._framesValid || joint._framesBodyB != b) {
        // Frames from the poses of now: this is the joint's rest pose.
        const Transform& ta = a->Transform();
        const Vector3 anchorWorld = ta.TransformPoint(joint._anchor);
        Vector3 axis = ta.TransformDirection(joint._axis).Normalized();
        if (axis == Vector3::Zero()) axis = ta.Right();
        Vector3 secondary = ta.TransformDirection(joint.SecondaryAxis());
        // Removes the part of secondary that lies along the axis, so the two are at right angles:
        // axis (1, 0, 0) with secondary (1, 1, 0) leaves (0, 1, 0). Parallel vectors leave zero,
        // and a replacement is picked.
        secondary = (secondary - axis * Vector3::Dot(secondary, axis)).Normalized();
        if (secondary == Vector3::Zero()) {
            // Up serves unless the axis is itself nearly vertical; then Right is used, so the
            // cross product does not shrink towards zero.
            secondary = Vector3::Cross(axis, std::fabs(axis.y) < 0.9f ? Vector3::Up() : Vector3::Right())
                            .Normalized();
        }
        const Quaternion basis = Quaternion::FromBasis(axis, secondary, Vector3::Cross(axis, secondary));
        // Kept relative to the object's position, not its centre of mass, which can shift in a
        // rebuild; the current _centerOfMass is subtracted only when the Bullet frames are made
        // below.
        joint._frameAPosition = Quaternion::Inverse(ta.Rotation()) * (anchorWorld - ta.Position());
        joint._frameARotation = Quaternion::Inverse(ta.Rotation()) * basis;
        Vector3 connectedWorld = anchorWorld;
        if (!joint._autoConfigureConnectedAnchor) {
            // Without a connected body, _connectedAnchor is a point in world space.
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
    // Bullet's second argument disables collisions between the linked bodies, hence the negation.
    _registry.world->addConstraint(joint._constraint.get(), !joint._enableCollision);
    // DestroyConstraintsOf finds a body's joints through these two, so they are set as soon as the
    // constraint is in the world.
    joint._bodyA = a;
    joint._bodyB = b;
    // A sleeping body would not react to its new joint until something else woke it.
    a->_body->activate(true);
    if (b) b->_body->activate(true);
}

// The frames stay valid, so ConnectJoint can restore the joint with the same rest pose.
void PhysicsStructureBuilder::DestroyConstraint(Joint& joint) {
    if (!joint._constraint) return;
    _registry.world->removeConstraint(joint._constraint.get());
    joint._constraint.reset();
    joint._bodyA = joint._bodyB = nullptr;
}

void PhysicsStructureBuilder::DestroyConstraintsOf(Rigidbody& body) {
    for (Joint* joint : _registry.joints) {
        if (joint->_constraint && (joint->_bodyA == &body || joint->_bodyB == &body))
            DestroyConstraint(*joint);
    }
}

// Moves one child in place, without a rebuild: the body's mass, inertia and centre of mass stay as
// the last RebuildCompound left them.
void PhysicsStructureBuilder::UpdateCompoundChild(Rigidbody& body, Collider& collider,
                                                  const Matrix4x4& relative) {
    const auto it = std::find(body._children.begin(), body._children.end(), &collider);
    const int index = static_cast<int>(it - body._children.begin());
    // The position in _children is also the index in the compound, as RebuildCompound adds them in
    // that order. A body using its lone shape directly has an empty compound, so index 0 is
    // already out of range and nothing is done.
    if (it == body._children.end() || index >= body._compound->getNumChildShapes()) return;
    const Transform& bt = body.Transform();
    const Quaternion inverse = Quaternion::Inverse(bt.Rotation());
    const Vector3 local = inverse * (collider.Transform().TransformPoint(collider._center) - bt.Position());
    const Quaternion rotation = inverse * collider.Transform().Rotation();
    body._compound->updateChildTransform(index, bullet::ToBt(local - body._centerOfMass, rotation), true);
    // The compound's bounds changed with it; the broadphase must know before the next query, or a
    // ray at where the child went finds nothing until the body itself moves.
    if (body._inWorld) _registry.world->updateSingleAabb(body._body.get());
    // Stored relative to the body, the form SyncCollider compares, so an unchanged child is left
    // alone at the next sync.
    collider._syncedWorld = relative;
}

}  // namespace eng
