// A rigid body: makes its game object move under physics. Every collider on the object and its
// descendants (down to the next Rigidbody) forms the body's compound shape; the centre of mass
// is their volume-weighted centre. A dynamic body drives its transform after each physics step;
// a kinematic one follows its transform (a write to the transform teleports it,
// MovePosition/MoveRotation move it with velocity so it pushes what it meets).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/ClampLog.h"
#include "engine/core/Component.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/physics/ForceMode.h"
#include "engine/physics/PhysicsMoveListener.h"
#include "engine/physics/RigidbodyConstraints.h"

class btCompoundShape;
class btRigidBody;

namespace eng {

class Collider;
class PhysicsWorld;

class Rigidbody : public Component {
public:
    Rigidbody();
    ~Rigidbody() override;

    // ---- Settings ------------------------------------------------------------------------------
    // A value outside its limits is clamped where physics uses it, with one warning per body and
    // field; the getters return what was given.

    /// Mass of the body; a kinematic body ignores it. [Limit: >= 1e-4] [Units: kg]
    float Mass() const { return _mass; }
    void SetMass(float mass);
    bool IsKinematic() const { return _isKinematic; }
    void SetIsKinematic(bool kinematic);
    bool UseGravity() const { return _useGravity; }
    void SetUseGravity(bool useGravity);
    /// Linear drag: velocity decays as exp(-drag * t). [Limit: >= 0] [Units: 1/s]
    float Drag() const { return _drag; }
    void SetDrag(float drag);
    /// Angular drag: spin decays as exp(-angularDrag * t). [Limit: >= 0] [Units: 1/s]
    float AngularDrag() const { return _angularDrag; }
    void SetAngularDrag(float angularDrag);
    RigidbodyConstraints Constraints() const { return _constraints; }
    void SetConstraints(RigidbodyConstraints constraints);

    // ---- State ---------------------------------------------------------------------------------
    /// m/s in world space.
    Vector3 Velocity() const;
    void SetVelocity(const Vector3& velocity);
    /// rad/s in world space.
    Vector3 AngularVelocity() const;
    void SetAngularVelocity(const Vector3& angularVelocity);
    /// The body's pose: its game object's position and rotation as physics sees them.
    Vector3 Position() const;
    Quaternion Rotation() const;
    Vector3 WorldCenterOfMass() const;
    /// Velocity of the body's material at a world point (m/s).
    Vector3 GetPointVelocity(const Vector3& worldPoint) const;

    // ---- Forces (ignored by kinematic bodies) ---------------------------------------------------
    void AddForce(const Vector3& force, ForceMode mode = ForceMode::Force);
    /// force in the body's local axes.
    void AddRelativeForce(const Vector3& force, ForceMode mode = ForceMode::Force);
    /// Applied at a world point, so it also turns the body.
    void AddForceAtPosition(const Vector3& force, const Vector3& position, ForceMode mode = ForceMode::Force);
    /// World-space torque (N·m, or its impulse / velocity-change / acceleration counterpart).
    void AddTorque(const Vector3& torque, ForceMode mode = ForceMode::Force);
    void AddRelativeTorque(const Vector3& torque, ForceMode mode = ForceMode::Force);
    /// A blast at explosionPosition: force × (1 - distance / radius) along the line from the blast
    /// to the body, applied at the point of the body's collider bounds nearest the blast (the
    /// centre of mass for a body without colliders). Nothing beyond radius; radius 0 applies the
    /// full force at any distance. upwardsModifier moves the blast point down by that much for
    /// the direction only, so bodies are thrown upward.
    void AddExplosionForce(float explosionForce, const Vector3& explosionPosition, float explosionRadius,
                           float upwardsModifier = 0, ForceMode mode = ForceMode::Force);

    // ---- Kinematic motion ------------------------------------------------------------------------
    /// Moves the body to position during the next physics step (a kinematic body pushes what it
    /// meets on the way; a dynamic body is placed there, keeping its velocity).
    void MovePosition(const Vector3& position);
    void MoveRotation(const Quaternion& rotation);

    /// Forgets all motion: velocities, forces and moves waiting for the next step, also those kept
    /// while disabled. A body back from a pool starts still at its transform.
    void ResetMotion();

    // ---- Sleeping --------------------------------------------------------------------------------
    void WakeUp();
    void Sleep();
    bool IsSleeping() const;

    void Reflect(Fields& f) override;
    void OnEnable() override;
    void OnDisable() override;

private:
    // The physics world and its rooms read and write the Bullet side of this component.
    friend class PhysicsWorld;
    friend class PhysicsStructureBuilder;
    friend class PhysicsSceneSync;
    friend class PhysicsContactDispatcher;
    friend struct PhysicsRegistry;
    friend class Joint;

    static constexpr float kMinMass = 1e-4f;

    bool Simulated() const;  // in a world with a Bullet body (creates it when needed)
    void ApplySettings();    // pushes mass, flags, damping and factors to Bullet
    // The settings inside their limits, as Bullet is given them.
    float UsableMass() const;
    float UsableDrag() const;
    float UsableAngularDrag() const;

    float _mass = 1.0f;
    bool _isKinematic = false;
    bool _useGravity = true;
    float _drag = 0;
    float _angularDrag = 0.05f;
    mutable ClampLog _clampLog;  // what was reported of the settings above
    RigidbodyConstraints _constraints = RigidbodyConstraints::None;

    // Values set while not simulated, applied when the body enters a world.
    Vector3 _pendingVelocity;
    Vector3 _pendingAngularVelocity;

    // Physics state, managed by the world this body is registered with.
    PhysicsWorld* _world = nullptr;
    int _registryIndex = -1;
    std::unique_ptr<btRigidBody> _body;
    std::unique_ptr<btCompoundShape> _compound;
    std::vector<Collider*> _children;          // compound members, in child-index order
    std::vector<Collider*> _attachedTriggers;  // own-object colliders that belong to this body
    bool _compoundDirty = true;
    bool _inWorld = false;
    Vector3 _centerOfMass;  // in the object's rotated, unscaled frame
    Matrix4x4 _syncedMatrix = Matrix4x4::Zero();
    // What ApplySettings last pushed, to notice authored changes.
    float _appliedMass = -1;
    bool _appliedKinematic = false;
    bool _appliedGravity = false;
    float _appliedDrag = -1;
    float _appliedAngularDrag = -1;
    RigidbodyConstraints _appliedConstraints = RigidbodyConstraints::None;
    bool _hasMoveTarget = false;
    Vector3 _movePosition;
    bool _hasMoveRotation = false;
    Quaternion _moveRotation;
    Vector3 _pendingAngularAcceleration;  // rad/s², added at the next step
    Vector3 _preStepVelocity;             // for collision relative velocities
    Vector3 _preStepAngularVelocity;
    bool _activeBeforeStep = false;
    PhysicsMoveListener _moveListener;  // while registered
    int _movedIndex = -1;               // in the scene sync's list of moved bodies, or -1
};

}  // namespace eng
