// Base of every collider: the shape a game object occupies for physics. A collider belongs to
// the nearest enabled Rigidbody on its object or above it; without one it is static. A trigger
// collider never blocks anything: it reports OnTriggerEnter/OnTriggerExit instead (see
// PhysicsWorld for the rules). Shapes follow the transform's position, rotation and lossy scale.
#pragma once

#include <array>
#include <memory>
#include <vector>

#include "engine/core/ChangeEpoch.h"
#include "engine/core/Component.h"
#include "engine/math/Bounds.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/physics/PhysicsMoveListener.h"

class btCollisionShape;
class btCollisionObject;

namespace eng {

class Mesh;
class PhysicsWorld;
class Rigidbody;

class Collider : public Component {
public:
    ~Collider() override;

    bool IsTrigger() const { return _isTrigger; }
    void SetIsTrigger(bool isTrigger) {
        _isTrigger = isTrigger;
        ChangeEpoch::Advance();
    }
    /// Offset of the shape from the object's origin, in the object's local (scaled) space. [Units: m]
    const Vector3& Center() const { return _center; }
    void SetCenter(const Vector3& center) {
        _center = center;
        ChangeEpoch::Advance();
    }

    /// The body this collider moves with (on this object or an ancestor), or nullptr when static.
    eng::Rigidbody* Rigidbody() const;

    /// World-space box around the shape, from the current transform (also while disabled).
    virtual Bounds WorldBounds() const = 0;
    /// Appends the shape's triangles in world space (box: 12, sphere and capsule: a coarse
    /// tessellation, mesh: its own). Indices refer to `vertices` after the call and are offset by
    /// the vertices already there. Winding as in every mesh of this world: clockwise seen from
    /// outside, so Cross(b - a, c - a) points out of the shape.
    virtual void AppendWorldTriangles(std::vector<Vector3>& vertices, std::vector<int>& indices) const = 0;

    void Reflect(Fields& f) override;
    void OnEnable() override;
    void OnDisable() override;

protected:
    Collider();

    /// Parameters that define the shape apart from centre, trigger flag and scale; compared on
    /// every physics sync so a changed size rebuilds the shape.
    using ShapeKey = std::array<float, 4>;
    virtual ShapeKey CurrentShapeKey() const = 0;
    /// A Bullet shape for the current parameters at this lossy scale, centred at the origin of the
    /// shape frame; nullptr when there is nothing to collide with (an empty mesh).
    virtual std::unique_ptr<btCollisionShape> CreateShape(const Vector3& lossyScale) = 0;
    /// Volume at this scale (m³), to place a body's centre of mass among its colliders.
    virtual float Volume(const Vector3& lossyScale) const = 0;
    /// Mesh colliders cannot be part of a moving body.
    virtual bool CanJoinBody() const { return true; }

    /// World position of the shape frame's origin (the scaled centre) and its rotation.
    Vector3 ShapeWorldPosition() const;
    Quaternion ShapeWorldRotation() const;
    Vector3 ShapeLossyScale() const;
    /// Appends a mesh given in the shape frame (turned by `turn` first), mapped to world space.
    void AppendShapeTriangles(const Mesh& mesh, const Quaternion& turn, std::vector<Vector3>& vertices,
                              std::vector<int>& indices) const;
    /// The world bounds of shape-frame points.
    Bounds BoundsOfShapePoints(const std::vector<Vector3>& local) const;

private:
    // The physics world and its rooms read and write the Bullet side of this component.
    friend class PhysicsWorld;
    friend class PhysicsStructureBuilder;
    friend class PhysicsSceneSync;
    friend class PhysicsContactDispatcher;
    friend struct PhysicsRegistry;
    friend class Rigidbody;

    bool _isTrigger = false;
    Vector3 _center;

    // Physics state, owned here and managed by the world this collider is registered with.
    PhysicsWorld* _world = nullptr;
    int _registryIndex = -1;
    std::unique_ptr<btCollisionShape> _shape;
    std::unique_ptr<btCollisionObject> _object;  // own object: static solids and every trigger
    eng::Rigidbody* _attached = nullptr;         // resolved body (also for own objects)
    bool _inCompound = false;                    // a child of _attached's compound shape
    bool _shapeBuilt = false;
    ShapeKey _builtKey{};
    Vector3 _builtScale;
    Vector3 _builtCenter;
    bool _builtTrigger = false;
    Matrix4x4 _syncedWorld =
        Matrix4x4::Zero();  // own object: its world matrix; compound child: relative to the body
    int _syncedLayer = -1;
    bool _warnedMeshOnBody = false;
    PhysicsMoveListener _moveListener;  // while registered
    int _movedIndex = -1;               // in the scene sync's list of moved colliders, or -1
};

}  // namespace eng
