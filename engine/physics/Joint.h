// Base of the joints: ties the Rigidbody on this object to a connected body (or, without one,
// to a fixed point in the world) at an anchor. The joint's frames are taken from the poses the
// two bodies have when the joint first connects, so that pose is its rest pose; they are kept
// across disable and enable and recomputed only when the anchor, axis or connected body change.
// The two bodies do not collide with each other unless enableCollision is set.
#pragma once

#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

class btRigidBody;
class btTransform;
class btTypedConstraint;

namespace eng {

class PhysicsWorld;
class Rigidbody;

class Joint : public Component {
public:
    ~Joint() override;

    /// nullptr ties the body to the world. A joint whose connected body is destroyed lets go
    /// (it does not fall back to the world) until another body, or nullptr, is set.
    eng::Rigidbody* ConnectedBody() const { return _connectedBody.Get(); }
    void SetConnectedBody(eng::Rigidbody* body);
    /// The joint's point, in this object's local space.
    const Vector3& Anchor() const { return _anchor; }
    void SetAnchor(const Vector3& anchor);
    /// The joint's main axis (hinge axis, twist axis), in this object's local space.
    const Vector3& Axis() const { return _axis; }
    void SetAxis(const Vector3& axis);
    /// Where the anchor sits on the connected body (its local space; world space without one).
    /// While autoConfigureConnectedAnchor is set (the default) it is computed at connection.
    const Vector3& ConnectedAnchor() const { return _connectedAnchor; }
    void SetConnectedAnchor(const Vector3& anchor);
    bool AutoConfigureConnectedAnchor() const { return _autoConfigureConnectedAnchor; }
    void SetAutoConfigureConnectedAnchor(bool autoConfigure);
    bool EnableCollision() const { return _enableCollision; }
    void SetEnableCollision(bool enable);

    /// True while the constraint is in the physics world.
    bool IsConnected() const;

    void Reflect(Fields& f) override;
    void OnEnable() override;
    void OnDisable() override;

protected:
    Joint();

    /// The Bullet constraint between a and b with these frames (in each body's centre-of-mass
    /// frame). Frame axes: X = the joint axis, Y = the secondary axis, Z = X × Y.
    virtual std::unique_ptr<btTypedConstraint> CreateConstraint(btRigidBody& a, btRigidBody& b,
                                                                const btTransform& frameA,
                                                                const btTransform& frameB) = 0;
    /// The second frame axis in local space (perpendicular to Axis() after orthogonalising).
    virtual Vector3 SecondaryAxis() const;
    /// Drops the constraint so the next physics sync builds it again with the current settings.
    void Reconnect();
    /// Drops the constraint and the frames (anchor, axis or connected body changed).
    void ResetFrames();
    /// The live constraint, or nullptr while not connected.
    btTypedConstraint* Constraint() const { return _constraint.get(); }

private:
    // The physics world and its rooms read and write the Bullet side of this component.
    friend class PhysicsWorld;
    friend class PhysicsStructureBuilder;
    friend class PhysicsSceneSync;
    friend class PhysicsContactDispatcher;
    friend struct PhysicsRegistry;

    Ref<eng::Rigidbody> _connectedBody;
    Vector3 _anchor;
    Vector3 _axis{1, 0, 0};
    Vector3 _connectedAnchor;
    bool _autoConfigureConnectedAnchor = true;
    bool _enableCollision = false;

    PhysicsWorld* _world = nullptr;
    int _registryIndex = -1;
    std::unique_ptr<btTypedConstraint> _constraint;
    eng::Rigidbody* _bodyA = nullptr;  // the bodies the constraint holds
    eng::Rigidbody* _bodyB = nullptr;
    // Frames relative to each body's object (rotation and position, unscaled), fixed at first connection.
    bool _framesValid = false;
    eng::Rigidbody* _framesBodyB = nullptr;
    Vector3 _frameAPosition;
    Quaternion _frameARotation;
    Vector3 _frameBPosition;  // world space when there is no connected body
    Quaternion _frameBRotation;
    bool _warned = false;
    bool _hasConnectedBody = false;  // a body was given: its loss leaves the joint idle
};

}  // namespace eng
