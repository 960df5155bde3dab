/*
 * Keeps the authored settings of a body and translates calls on it into Bullet operations.
 * Enabling registers it with the PhysicsWorld, which manages the Bullet body held here. Code that
 * touches that body first asks Simulated(), which may have the world build outstanding structure.
 * Without a body, velocities go to pending fields, poses come from the transform, and forces are
 * dropped. Moves and angular accelerations are stored for the next physics step instead of acting
 * at once.
 */
#include "engine/physics/Rigidbody.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/ChangeEpoch.h"
#include "engine/core/Engine.h"
#include "engine/core/Failure.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/BulletConvert.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"

namespace eng {

using bullet::FromBt;
using bullet::ToBt;

namespace {}  // namespace

// Raises only the returned value; the field keeps what was given. A mass of 0 becomes 0.0001 here,
// since Bullet takes zero mass to mean a static body.
float Rigidbody::UsableMass() const {
    return _clampLog.AtLeast(*this, "mass", _mass, kMinMass);
}

float Rigidbody::UsableDrag() const {
    return _clampLog.AtLeast(*this, "drag", _drag, 0.0f);
}

float Rigidbody::UsableAngularDrag() const {
    return _clampLog.AtLeast(*this, "angularDrag", _angularDrag, 0.0f);
}

Rigidbody::Rigidbody() = default;

// Runs while the members still exist, so the world can let go of this body before its Bullet
// objects are destroyed.
Rigidbody::~Rigidbody() {
    if (_world) _world->ForgetBody(*this);
}

// Although const, this can make the world rebuild, so even a getter may trigger that work. The
// state is tested again afterwards because a body may still be absent. Only a true result allows
// _body to be dereferenced.
bool Rigidbody::Simulated() const {
    if (!_world) return false;
    if (!_body || !_inWorld || _compoundDirty || _world->StructurePending()) _world->EnsureStructure();
    return _body && _inWorld;
}

void Rigidbody::ApplySettings() {
    if (Simulated()) _world->ApplyBodySettings(*this, false);
}

void Rigidbody::SetMass(float mass) {
    ChangeEpoch::Advance();
    _mass = mass;
    ApplySettings();
}

void Rigidbody::SetIsKinematic(bool kinematic) {
    ChangeEpoch::Advance();
    _isKinematic = kinematic;
    ApplySettings();
}

void Rigidbody::SetUseGravity(bool useGravity) {
    ChangeEpoch::Advance();
    _useGravity = useGravity;
    ApplySettings();
}

void Rigidbody::SetDrag(float drag) {
    ChangeEpoch::Advance();
    _drag = drag;
    ApplySettings();
}

void Rigidbody::SetAngularDrag(float angularDrag) {
    ChangeEpoch::Advance();
    _angularDrag = angularDrag;
    ApplySettings();
}

void Rigidbody::SetConstraints(RigidbodyConstraints constraints) {
    ChangeEpoch::Advance();
    _constraints = constraints;
    ApplySettings();
}

Vector3 Rigidbody::Velocity() const {
    return Simulated() ? FromBt(_body->getLinearVelocity()) : _pendingVelocity;
}

void Rigidbody::SetVelocity(const Vector3& velocity) {
    if (!Simulated()) {
        _pendingVelocity = velocity;
        return;
    }
    // The linear factor is 0 on a locked axis: velocity (3, 2, 0) with factors (1, 0, 1) becomes
    // (3, 0, 0).
    _body->setLinearVelocity(ToBt(velocity) * _body->getLinearFactor());
    // A sleeping body would not move with its new velocity, so it is woken. Setting zero leaves a
    // sleeper asleep.
    if (velocity != Vector3::Zero()) _body->activate(true);
}

Vector3 Rigidbody::AngularVelocity() const {
    return Simulated() ? FromBt(_body->getAngularVelocity()) : _pendingAngularVelocity;
}

void Rigidbody::SetAngularVelocity(const Vector3& angularVelocity) {
    if (!Simulated()) {
        _pendingAngularVelocity = angularVelocity;
        return;
    }
    _body->setAngularVelocity(ToBt(angularVelocity) * _body->getAngularFactor());
    if (angularVelocity != Vector3::Zero()) _body->activate(true);
}

// The pending values are cleared before Simulated() is called, because that call may bring the
// body into the world, where pending velocities are applied.
void Rigidbody::ResetMotion() {
    _pendingVelocity = Vector3::Zero();
    _pendingAngularVelocity = Vector3::Zero();
    _pendingAngularAcceleration = Vector3::Zero();
    _hasMoveTarget = _hasMoveRotation = false;
    if (!Simulated()) return;
    _body->setLinearVelocity(btVector3(0, 0, 0));
    _body->setAngularVelocity(btVector3(0, 0, 0));
    _body->clearForces();
}

Vector3 Rigidbody::Position() const {
    if (!Simulated()) return Transform().Position();
    const btTransform& pose = _body->getWorldTransform();
    // Bullet's origin is the centre of mass, so its rotated offset is taken off to get the
    // object's position. With a centre of (0, 1, 0), a half turn about z and a Bullet origin of
    // (5, 2, 0), the object is at (5, 3, 0).
    return FromBt(pose.getOrigin()) - FromBt(pose.getRotation()) * _centerOfMass;
}

Quaternion Rigidbody::Rotation() const {
    return Simulated() ? FromBt(_body->getWorldTransform().getRotation()).Normalized()
                       : Transform().Rotation();
}

Vector3 Rigidbody::WorldCenterOfMass() const {
    if (!Simulated()) return Transform().Position();
    return FromBt(_body->getCenterOfMassPosition());
}

Vector3 Rigidbody::GetPointVelocity(const Vector3& worldPoint) const {
    if (!Simulated()) return _pendingVelocity;
    // Despite its name, the Bullet call wants the offset from the centre of mass in world axes,
    // and returns velocity + spin × offset. A spin of (0, 0, 2) at offset (3, 0, 0) adds (0, 6,
    // 0).
    return FromBt(_body->getVelocityInLocalPoint(ToBt(worldPoint) - _body->getCenterOfMassPosition()));
}

void Rigidbody::AddForce(const Vector3& force, ForceMode mode) {
    // Unlike a velocity, a force given while there is no simulated body is not kept for later.
    if (!Simulated() || _isKinematic) return;
    const btVector3 f = ToBt(force);
    switch (mode) {
        case ForceMode::Force:
            _body->applyCentralForce(f);
            break;
        case ForceMode::Acceleration:
            // Bullet divides by mass, so multiplying first cancels it out. The clamped mass must
            // be used, as that is the one Bullet was given. In the VelocityChange case, 3 m/s on a
            // 2 kg body becomes an impulse of 6.
            _body->applyCentralForce(f * UsableMass());
            break;
        case ForceMode::Impulse:
            _body->applyCentralImpulse(f);
            break;
        case ForceMode::VelocityChange:
            _body->applyCentralImpulse(f * UsableMass());
            break;
    }
    _body->activate(true);
}

void Rigidbody::AddRelativeForce(const Vector3& force, ForceMode mode) {
    AddForce(Rotation() * force, mode);
}

void Rigidbody::AddForceAtPosition(const Vector3& force, const Vector3& position, ForceMode mode) {
    if (!Simulated() || _isKinematic) return;
    const btVector3 f = ToBt(force);
    // Bullet takes the lever arm from the centre of mass in world axes, not a world position.
    const btVector3 arm = ToBt(position) - _body->getCenterOfMassPosition();
    switch (mode) {
        case ForceMode::Force:
            _body->applyForce(f, arm);
            break;
        case ForceMode::Acceleration:
            _body->applyForce(f * UsableMass(), arm);
            break;
        case ForceMode::Impulse:
            _body->applyImpulse(f, arm);
            break;
        case ForceMode::VelocityChange:
            // Scaling by mass fixes only the linear change; the resulting spin still depends on
            // the body's inertia and the arm.
            _body->applyImpulse(f * UsableMass(), arm);
            break;
    }
    _body->activate(true);
}

void Rigidbody::AddTorque(const Vector3& torque, ForceMode mode) {
    if (!Simulated() || _isKinematic) return;
    const btVector3 t = ToBt(torque);
    switch (mode) {
        case ForceMode::Force:
            _body->applyTorque(t);
            break;
        case ForceMode::Impulse:
            _body->applyTorqueImpulse(t);
            break;
        // Both ignore the inertia: the angular velocity changes by the value itself.
        case ForceMode::VelocityChange:
            _body->setAngularVelocity(_body->getAngularVelocity() + t * _body->getAngularFactor());
            break;
        case ForceMode::Acceleration:
            // Several calls before the next step add up, and ResetMotion discards the sum.
            _pendingAngularAcceleration += torque;
            break;
    }
    _body->activate(true);
}

void Rigidbody::AddRelativeTorque(const Vector3& torque, ForceMode mode) {
    AddTorque(Rotation() * torque, mode);
}

void Rigidbody::AddExplosionForce(float explosionForce, const Vector3& explosionPosition,
                                  float explosionRadius, float upwardsModifier, ForceMode mode) {
    if (!Simulated() || _isKinematic) return;
    const Vector3 com = WorldCenterOfMass();
    Vector3 at = com;
    float distance = Vector3::Distance(com, explosionPosition);
    bool first = true;
    for (const Collider* collider : _children) {
        const Vector3 nearest = collider->WorldBounds().ClosestPoint(explosionPosition);
        const float d = Vector3::Distance(nearest, explosionPosition);
        // The first collider replaces the centre of mass even when it is farther away, so the
        // centre counts only for a body without colliders.
        if (first || d < distance) {
            distance = d;
            at = nearest;
            first = false;
        }
    }
    // Leaving here also keeps the falloff from going negative. Force 100 with radius 10 at
    // distance 4 gives 60, and exactly at the radius it gives 0.
    if (explosionRadius > 0 && distance > explosionRadius) return;
    const float falloff = explosionRadius > 0 ? 1.0f - distance / explosionRadius : 1.0f;
    // Only the direction uses the lowered source; distance and falloff are already settled. With a
    // blast at the origin, a modifier of 1 and a nearest point of (3, 0, 0), the push points along
    // (3, 1, 0).
    const Vector3 source = explosionPosition - Vector3(0, upwardsModifier, 0);
    // From inside the bounds the nearest point is the blast itself; aim at the centre of mass then.
    Vector3 direction = (distance > 0 ? at : com) - source;
    direction.Normalize();
    if (direction == Vector3::Zero()) return;
    AddForceAtPosition(direction * (explosionForce * falloff), at, mode);
}

// Only registration is checked, so no structure is built here. The target waits for the step, and
// a later call before it replaces the earlier one. An unregistered body has no step to wait for,
// so its transform is written at once.
void Rigidbody::MovePosition(const Vector3& position) {
    if (!_world) {
        Transform().SetPosition(position);
        return;
    }
    _movePosition = position;
    _hasMoveTarget = true;
}

void Rigidbody::MoveRotation(const Quaternion& rotation) {
    if (!_world) {
        Transform().SetRotation(rotation);
        return;
    }
    _moveRotation = rotation;
    _hasMoveRotation = true;
}

void Rigidbody::WakeUp() {
    if (Simulated()) _body->activate(true);
}

void Rigidbody::Sleep() {
    if (!Simulated() || _isKinematic) return;
    // The velocities are cleared so that the body does not resume its old motion when it wakes.
    _body->setLinearVelocity(btVector3(0, 0, 0));
    _body->setAngularVelocity(btVector3(0, 0, 0));
    _body->setActivationState(ISLAND_SLEEPING);
}

bool Rigidbody::IsSleeping() const {
    return Simulated() && _body->getActivationState() == ISLAND_SLEEPING;
}

// Fields are bound directly, bypassing the setters, so a loaded value does not reach Bullet from
// here. The _applied copies exist so that such changes can be noticed.
void Rigidbody::Reflect(Fields& f) {
    f("mass", _mass);
    f("isKinematic", _isKinematic);
    f("useGravity", _useGravity);
    f("drag", _drag);
    f("angularDrag", _angularDrag);
    f("constraints", _constraints);
}

void Rigidbody::OnEnable() {
    Engine* engine = Engine::Current();
    if (!engine) {
        // Without an engine the body stays unregistered, and the calls above fall back to pending
        // values and the transform.
        Fail("Rigidbody on '" + GameObject().Name() + "'", "no engine is running", "it is not simulated");
        return;
    }
    engine->GetSystem<PhysicsWorld>().RegisterBody(*this);
}

void Rigidbody::OnDisable() {
    // The world may be null here, when enabling found no engine.
    if (_world) _world->UnregisterBody(*this);
}

}  // namespace eng
