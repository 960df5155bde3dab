// Triangle geometry on the CPU: positions, normals, uvs, vertex colours and
// indices, split into submeshes (one per material slot). The renderer uploads
// it again whenever Version() changes; meshes are shared through shared_ptr.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/math/Bounds.h"
#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace eng {

struct SubMesh {
    uint32_t firstIndex = 0;
    uint32_t indexCount = 0;  ///< A multiple of 3.
};

class Mesh {
public:
    Mesh();
    /// A copy with its own id (what a per-object mesh instance starts from).
    Mesh(const Mesh& other);
    Mesh& operator=(const Mesh&) = delete;

    /// Unique for the process; the renderer's upload cache is keyed by it.
    uint64_t Id() const { return _id; }
    /// Bumped by every change of the geometry or colours.
    uint64_t Version() const { return _version; }

    const std::vector<Vector3>& Positions() const { return _positions; }
    const std::vector<Vector3>& Normals() const { return _normals; }
    const std::vector<Vector2>& Uvs() const { return _uvs; }
    /// Empty, or one per vertex; empty reads as white.
    const std::vector<Color>& Colors() const { return _colors; }
    const std::vector<uint32_t>& Indices() const { return _indices; }
    const std::vector<SubMesh>& SubMeshes() const { return _subMeshes; }
    int VertexCount() const { return static_cast<int>(_positions.size()); }

    /// Replaces the geometry. normals and uvs must be empty or match positions in size (empty
    /// normals are recalculated, empty uvs are zero); indices must be in range. Returns false
    /// (and logs) without changing anything otherwise. One submesh covers all indices.
    bool SetGeometry(std::vector<Vector3> positions, std::vector<Vector3> normals, std::vector<Vector2> uvs,
                     std::vector<uint32_t> indices);
    /// One colour per vertex, or empty for white. Returns false (and logs) on a size mismatch.
    bool SetColors(std::vector<Color> colors);
    /// Splits the indices into submeshes. Returns false (and logs) unless they lie inside the
    /// index list and are multiples of 3.
    bool SetSubMeshes(std::vector<SubMesh> subMeshes);
    /// Smooth normals from the triangles (area weighted).
    void RecalculateNormals();

    /// Axis-aligned box of the positions (zero box for an empty mesh).
    const Bounds& LocalBounds() const { return _bounds; }

private:
    void Touch();

    uint64_t _id;
    uint64_t _version = 1;
    std::vector<Vector3> _positions;
    std::vector<Vector3> _normals;
    std::vector<Vector2> _uvs;
    std::vector<Color> _colors;
    std::vector<uint32_t> _indices;
    std::vector<SubMesh> _subMeshes;
    Bounds _bounds;
};

}  // namespace eng
