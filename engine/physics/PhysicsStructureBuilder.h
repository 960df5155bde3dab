// Internal to engine/physics: keeps Bullet's structure in line with the registered components.
// It decides which collider belongs where (a body's compound, its own static object, a trigger
// attached to a body), builds shapes, bodies and their centres of mass, applies body settings and
// connects joints. The physics world calls it before each step and query; the components reach
// it through the world.
#pragma once

#include <memory>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/math/Matrix4x4.h"

class btCollisionObject;
class btRigidBody;

namespace eng {

class Collider;
class Joint;
class Rigidbody;
struct PhysicsRegistry;

class PhysicsStructureBuilder {
public:
    explicit PhysicsStructureBuilder(PhysicsRegistry& registry);
    ~PhysicsStructureBuilder();
    PhysicsStructureBuilder(const PhysicsStructureBuilder&) = delete;
    PhysicsStructureBuilder& operator=(const PhysicsStructureBuilder&) = delete;

    /// The collider is placed again at the next structure pass (registered, released or moved).
    void Queue(Collider& collider) { _toPlace.push_back(&collider); }
    /// A body registered: its Bullet body is made at the next structure pass.
    void NoteNewBody() { _newBodies = true; }
    bool Pending() const { return _newBodies || !_toPlace.empty(); }

    /// Creates new bodies, places queued colliders, then finishes (compounds and joints).
    void EnsureStructure();
    /// Rebuilds outdated compounds and connects waiting joints.
    void FinishStructure();

    bool ShapeOutdated(const Collider& collider) const;
    void PlaceCollider(Collider& collider);
    void PoseOwnObject(Collider& collider);
    void DetachCollider(Collider& collider);
    void UpdateCompoundChild(Rigidbody& body, Collider& collider, const Matrix4x4& relative);
    void DestroyBody(Rigidbody& body);
    void ApplyBodySettings(Rigidbody& body, bool massChanged);
    bool SettingsChanged(const Rigidbody& body) const;
    /// Drops and finds again the object's broadphase pairs (a layer or matrix change).
    void RefreshPairs(btCollisionObject& object);
    void RefreshAllPairs();
    void DestroyConstraint(Joint& joint);

private:
    void BuildShape(Collider& collider);
    void CreateOwnObject(Collider& collider, Rigidbody* body);
    void CreateBody(Rigidbody& body);
    void RebuildCompound(Rigidbody& body);
    void AddBodyToWorld(Rigidbody& body);
    void RemoveBodyFromWorld(Rigidbody& body);
    void ConnectJoint(Joint& joint);
    void DestroyConstraintsOf(Rigidbody& body);

    PhysicsRegistry& _registry;
    std::unique_ptr<btRigidBody> _fixedBody;  // the world side of joints without a connected body
    std::vector<Ref<Collider>> _toPlace;      // registered or released since the last structure pass
    bool _newBodies = false;
};

}  // namespace eng
