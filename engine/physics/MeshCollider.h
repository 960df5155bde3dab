// A collider made of triangles: given in code (SetTriangles, local space), or a named procedural
// mesh authored as a MeshFilter's is: {"type": "MeshCollider", "mesh": "cone", "size": [1, 2, 1]}
// (shapes of MeshShapes; the collider's "center" offsets it). Static only: under a Rigidbody it
// stays a static collider that follows its transform, and a warning says so.
#pragma once

#include <string>
#include <vector>

#include "engine/geometry/MeshShapes.h"
#include "engine/physics/Collider.h"

class btTriangleMesh;

namespace eng {

class MeshCollider : public Collider {
public:
    MeshCollider();
    ~MeshCollider() override;

    /// Replaces the triangles (local space, three indices each) and drops any named mesh.
    /// Triangles with an index outside the vertex list, and a trailing incomplete triangle, are
    /// dropped with an error.
    void SetTriangles(std::vector<Vector3> vertices, std::vector<int> indices);
    /// Uses a named procedural mesh (its center is ignored: the collider's Center() applies).
    /// False, with an error, for an unknown shape; the collider then has no triangles.
    bool SetMesh(const MeshDescription& description);
    const MeshDescription& Description() const { return _description; }

    /// The triangles in local space, building the named mesh on first use.
    const std::vector<Vector3>& Vertices() const;
    const std::vector<int>& Indices() const;

    Bounds WorldBounds() const override;
    void AppendWorldTriangles(std::vector<Vector3>& vertices, std::vector<int>& indices) const override;
    /// "mesh", "size", "segments" (plus the collider's "isTrigger" and "center").
    void Reflect(Fields& f) override;
    std::optional<FieldProblem> CheckFields() const override;

protected:
    ShapeKey CurrentShapeKey() const override;
    std::unique_ptr<btCollisionShape> CreateShape(const Vector3& lossyScale) override;
    float Volume(const Vector3&) const override { return 0; }
    bool CanJoinBody() const override { return false; }

private:
    void Resolve() const;  // builds the named mesh when the description changed
    std::vector<Vector3> ScaledVertices() const;

    MeshDescription _description{""};  // authored; an empty shape name means triangles from code
    mutable std::vector<Vector3> _vertices;
    mutable std::vector<int> _indices;
    mutable MeshDescription _resolved{""};        // what _vertices were built from
    mutable int _revision = 0;                    // bumped whenever the triangles change
    std::unique_ptr<btTriangleMesh> _bulletMesh;  // the data the Bullet shape points into
};

}  // namespace eng
