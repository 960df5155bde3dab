// Holds the mesh an object's MeshRenderer draws: a named procedural shape as
// authored ({"type": "MeshFilter", "mesh": "capsule", "size": [0.7, 1.8, 0.7]})
// shared by every object authored alike, or a mesh set from code. Mesh() makes
// the object its own copy before it is changed (vertex painting).
#pragma once

#include <memory>

#include "engine/core/Component.h"
#include "engine/geometry/Mesh.h"
#include "engine/geometry/MeshShapes.h"

namespace eng {

class MeshFilter final : public Component {
public:
    /// The shared mesh (built from the description on first use); nullptr for an unknown shape.
    std::shared_ptr<eng::Mesh> SharedMesh();
    void SetSharedMesh(std::shared_ptr<eng::Mesh> mesh);
    /// This object's own copy of the mesh, made on the first call; nullptr without a mesh.
    eng::Mesh* Mesh();

    const MeshDescription& Description() const { return _description; }
    /// Replaces the shape; the mesh is rebuilt (shared) on next use.
    void SetDescription(const MeshDescription& description);

    /// "mesh", "size", "center", "segments".
    void Reflect(Fields& f) override { _description.Reflect(f); }
    std::optional<FieldProblem> CheckFields() const override;

private:
    MeshDescription _description;
    std::shared_ptr<eng::Mesh> _mesh;
    bool _resolved = false;
    bool _ownCopy = false;
};

}  // namespace eng
