/*
 * Supplies collision triangles from one of two sources: lists given to SetTriangles, or a named
 * shape built by MeshShapes. An empty _description.shape marks the first case. Named shapes are
 * built lazily: Resolve compares the description with the one last handled, so fields changed
 * through Reflect take effect at the next read. Each replacement of the triangles raises
 * _revision, which feeds the shape key and so leads to a new Bullet shape.
 */
#include "engine/physics/MeshCollider.h"

#include "engine/core/ChangeEpoch.h"

#include <btBulletCollisionCommon.h>

#include "engine/core/Failure.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace eng {
namespace {

// The centre is left out because Resolve zeroes it before building, so it cannot change the
// triangles.
bool Same(const MeshDescription& a, const MeshDescription& b) {
    return a.shape == b.shape && a.size == b.size && a.segments == b.segments;
}

}  // namespace

MeshCollider::MeshCollider() = default;

// The Bullet shape refers to _bulletMesh but does not read it when destroyed.
MeshCollider::~MeshCollider() = default;

void MeshCollider::SetTriangles(std::vector<Vector3> vertices, std::vector<int> indices) {
    ChangeEpoch::Advance();
    const std::string owner = "MeshCollider on '" + GameObject().Name() + "'";
    if (indices.size() % 3 != 0) {
        Fail(owner, "field 'indices' has " + std::to_string(indices.size()) + " entries, not a multiple of 3",
             "the incomplete triangle is dropped");
        // With 7 indices the remainder is 1 and 6 stay, which keeps the i + 2 read below in range.
        indices.resize(indices.size() - indices.size() % 3);
    }
    std::vector<int> kept;
    kept.reserve(indices.size());
    int dropped = 0;
    const int count = static_cast<int>(vertices.size());
    for (size_t i = 0; i < indices.size(); i += 3) {
        const int a = indices[i], b = indices[i + 1], c = indices[i + 2];
        if (a < 0 || b < 0 || c < 0 || a >= count || b >= count || c >= count) {
            ++dropped;
            continue;
        }
        // Kept indices need no renumbering, because the vertex list is stored whole, including
        // vertices that no kept triangle uses.
        kept.insert(kept.end(), {a, b, c});
    }
    if (dropped > 0) {
        Fail(owner, "field 'indices' refers to vertices outside the " + std::to_string(count) + " given",
             std::to_string(dropped) + " triangle(s) dropped");
    }
    _description.shape.clear();
    // With an empty shape name on both sides, Resolve leaves these triangles alone, and any named
    // shape set later differs from _resolved and is built, even one that was in use before.
    _resolved = _description;
    _vertices = std::move(vertices);
    _indices = std::move(kept);
    ++_revision;
}

bool MeshCollider::SetMesh(const MeshDescription& description) {
    ChangeEpoch::Advance();
    _description = description;
    _description.center = Vector3::Zero();
    Resolve();
    return !_indices.empty();
}

void MeshCollider::Resolve() const {
    if (_description.shape.empty() || Same(_description, _resolved)) return;
    // Recorded before the build is tried, so an unknown shape name is reported once and not on
    // every read.
    _resolved = _description;
    _vertices.clear();
    _indices.clear();
    // Raised even if the build below fails, so a shape made from the old triangles does not stay
    // in use.
    ++_revision;
    MeshDescription local = _description;
    local.center = Vector3::Zero();
    if (!MeshShapes::Parse(local.shape)) {
        Fail("MeshCollider on '" + GameObject().Name() + "'",
             "field 'mesh' names an unknown shape '" + local.shape + "'", "it has no triangles");
        return;
    }
    const auto mesh = MeshShapes::Build(local);
    if (!mesh) return;
    _vertices = mesh->Positions();
    for (uint32_t i : mesh->Indices())
        _indices.push_back(static_cast<int>(i));
}

const std::vector<Vector3>& MeshCollider::Vertices() const {
    Resolve();
    return _vertices;
}

const std::vector<int>& MeshCollider::Indices() const {
    Resolve();
    return _indices;
}

Collider::ShapeKey MeshCollider::CurrentShapeKey() const {
    Resolve();
    return {static_cast<float>(_revision), 0, 0, 0};
}

std::vector<Vector3> MeshCollider::ScaledVertices() const {
    const Vector3 scale = ShapeLossyScale();
    std::vector<Vector3> scaled;
    // The Vertices() call also resolves the description, so it must come before the loop, which
    // reads _vertices directly.
    scaled.reserve(Vertices().size());
    for (const Vector3& v : _vertices)
        scaled.push_back(Vector3::Scale(v, scale));
    return scaled;
}

std::unique_ptr<btCollisionShape> MeshCollider::CreateShape(const Vector3& lossyScale) {
    Resolve();
    if (_indices.empty()) return nullptr;
    auto mesh = std::make_unique<btTriangleMesh>();
    auto at = [&](int i) {
        // Scale is baked into the points, so a different scale needs a newly created shape.
        const Vector3 v = Vector3::Scale(_vertices[i], lossyScale);
        return btVector3(v.x, v.y, v.z);
    };
    for (size_t i = 0; i < _indices.size(); i += 3) {
        mesh->addTriangle(at(_indices[i]), at(_indices[i + 1]), at(_indices[i + 2]));
    }
    // The constructor builds its bounding volume tree from the triangles at once, so they must all
    // be added before this point.
    auto shape = std::make_unique<btBvhTriangleMeshShape>(mesh.get(), true);
    // The shape keeps only a raw pointer to the triangle mesh, so the collider has to own it for
    // as long as the shape is used.
    _bulletMesh = std::move(mesh);
    return shape;
}

Bounds MeshCollider::WorldBounds() const {
    return BoundsOfShapePoints(ScaledVertices());
}

void MeshCollider::AppendWorldTriangles(std::vector<Vector3>& vertices, std::vector<int>& indices) const {
    const std::vector<Vector3> local = ScaledVertices();
    const Vector3 position = ShapeWorldPosition();
    const Quaternion rotation = ShapeWorldRotation();
    const int base = static_cast<int>(vertices.size());
    for (const Vector3& v : local)
        vertices.push_back(position + rotation * v);
    // ScaledVertices has already resolved the description, so _indices matches the vertices
    // appended above.
    for (int i : _indices)
        indices.push_back(base + i);
}

std::optional<Component::FieldProblem> MeshCollider::CheckFields() const {
    if (_description.shape.empty()) return std::nullopt;  // triangles given by code
    std::string problem = _description.ShapeProblem();
    if (problem.empty()) return std::nullopt;
    return FieldProblem{"mesh", std::move(problem)};
}

void MeshCollider::Reflect(Fields& f) {
    Collider::Reflect(f);
    f("mesh", _description.shape);
    f("size", _description.size);
    f("segments", _description.segments);
}

}  // namespace eng
