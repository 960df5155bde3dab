/*
 * Checks and stores triangle data, and raises a version number after each accepted change. Every
 * setter validates its whole input before it assigns anything, so a rejected call leaves the mesh
 * as it was. SetGeometry has to come first, because colours and submeshes are checked against the
 * vertices and indices it stored. It also resets the submeshes and may drop the colours.
 */
#include "engine/geometry/Mesh.h"

#include <atomic>
#include <string>

#include "engine/core/Failure.h"
#include "engine/core/Log.h"

namespace eng {
namespace {

// The atomic counter gives distinct ids even to meshes created on different threads. It starts at
// 1, so 0 is not handed out.
uint64_t NextMeshId() {
    static std::atomic<uint64_t> next{1};
    return next++;
}

}  // namespace

Mesh::Mesh() : _id(NextMeshId()) {}

Mesh::Mesh(const Mesh& other)
    : _id(NextMeshId()),
      _version(1),
      _positions(other._positions),
      _normals(other._normals),
      _uvs(other._uvs),
      _colors(other._colors),
      _indices(other._indices),
      _subMeshes(other._subMeshes),
      _bounds(other._bounds) {}

void Mesh::Touch() {
    ++_version;
}

bool Mesh::SetGeometry(std::vector<Vector3> positions, std::vector<Vector3> normals, std::vector<Vector2> uvs,
                       std::vector<uint32_t> indices) {
    const size_t n = positions.size();
    if ((!normals.empty() && normals.size() != n) || (!uvs.empty() && uvs.size() != n)) {
        Fail("Mesh", "normals/uvs count differs from the vertex count " + std::to_string(n),
             "the geometry is unchanged");
        return false;
    }
    if (indices.size() % 3 != 0) {
        Fail("Mesh", "index count " + std::to_string(indices.size()) + " is not a multiple of 3",
             "the geometry is unchanged");
        return false;
    }
    for (uint32_t i : indices) {
        if (i >= n) {
            Fail("Mesh", "index " + std::to_string(i) + " out of range of " + std::to_string(n) + " vertices",
                 "the geometry is unchanged");
            return false;
        }
    }
    // Has to be read before normals is moved from below.
    const bool needNormals = normals.empty();
    _positions = std::move(positions);
    _normals = std::move(normals);
    _uvs = std::move(uvs);
    if (_uvs.empty()) _uvs.assign(n, Vector2::Zero());
    _indices = std::move(indices);
    // Any earlier split is lost here, so SetSubMeshes must be called again after new geometry.
    _subMeshes = {SubMesh{0, static_cast<uint32_t>(_indices.size())}};
    // Colours survive when the vertex count stays the same, as when a mesh is only deformed.
    if (_colors.size() != n) _colors.clear();
    // Works on the positions and indices stored above, which the range check made valid to look
    // up. It calls Touch itself, so the version rises by two on this path.
    if (needNormals) RecalculateNormals();
    if (_positions.empty()) {
        _bounds = Bounds();
    } else {
        // Growing from the first vertex keeps the origin out of the box unless the mesh reaches
        // it.
        _bounds = Bounds(_positions.front(), Vector3::Zero());
        for (const Vector3& p : _positions)
            _bounds.Encapsulate(p);
    }
    Touch();
    return true;
}

bool Mesh::SetColors(std::vector<Color> colors) {
    if (!colors.empty() && colors.size() != _positions.size()) {
        Fail(
            "Mesh",
            std::to_string(colors.size()) + " colours for " + std::to_string(_positions.size()) + " vertices",
            "the colours are unchanged");
        return false;
    }
    _colors = std::move(colors);
    Touch();
    return true;
}

bool Mesh::SetSubMeshes(std::vector<SubMesh> subMeshes) {
    for (const SubMesh& s : subMeshes) {
        // The sum is widened first: in 32 bits, 4294967295 + 3 would wrap to 2 and pass. With 12
        // indices, {6, 6} fits and {6, 9} fails. Gaps, overlaps and an empty list are accepted.
        if (s.indexCount % 3 != 0 || s.firstIndex % 3 != 0 ||
            static_cast<size_t>(s.firstIndex) + s.indexCount > _indices.size()) {
            Log::Error("Mesh: submesh [" + std::to_string(s.firstIndex) + ", +" +
                       std::to_string(s.indexCount) + ") outside the " + std::to_string(_indices.size()) +
                       " indices");
            return false;
        }
    }
    _subMeshes = std::move(subMeshes);
    Touch();
    return true;
}

// Averages over triangles that share a vertex index. Vertices duplicated at the same position are
// not merged, so an edge built that way stays sharp.
void Mesh::RecalculateNormals() {
    std::vector<Vector3> normals(_positions.size(), Vector3::Zero());
    for (size_t t = 0; t + 2 < _indices.size(); t += 3) {
        const uint32_t a = _indices[t], b = _indices[t + 1], c = _indices[t + 2];
        // Left-handed: a clockwise triangle seen from its front has Cross(b - a, c - a) towards
        // the viewer. The length is twice the area, which weights the average.
        const Vector3 n = Vector3::Cross(_positions[b] - _positions[a], _positions[c] - _positions[a]);
        normals[a] += n;
        normals[b] += n;
        normals[c] += n;
    }
    for (Vector3& n : normals)
        n = n.Normalized();
    _normals = std::move(normals);
    Touch();
}

}  // namespace eng
