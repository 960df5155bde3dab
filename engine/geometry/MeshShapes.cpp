/*
 * Turns an authored description of a simple shape into a finished mesh. Build parses the shape
 * name and calls one generator, which fills a Builder with vertices and triangles; Finish then
 * scales and moves them and hands them to a new Mesh. Generators need not care about winding,
 * because Triangle turns each face to agree with its vertex normals, so those normals must be
 * right when the vertices are added. Sizes and segment counts are clamped before use, and an
 * unknown name gives a null mesh.
 */
#include "engine/geometry/MeshShapes.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/core/Fields.h"
#include "engine/core/Log.h"
#include "engine/math/Mathf.h"

namespace eng {
namespace {

constexpr float kTau = 6.28318530717958647692f;

/// Collects vertices and triangles, then makes every triangle face along its vertex normals, so
/// each generator only has to get positions and normals right.
struct Builder {
    std::vector<Vector3> positions;
    std::vector<Vector3> normals;
    std::vector<Vector2> uvs;
    std::vector<uint32_t> indices;

    // The three vertex arrays grow together, which keeps them at the equal lengths SetGeometry
    // demands. The returned index is what Triangle takes.
    uint32_t Add(Vector3 p, Vector3 n, Vector2 uv) {
        positions.push_back(p);
        normals.push_back(n);
        uvs.push_back(uv);
        return static_cast<uint32_t>(positions.size() - 1);
    }

    void Triangle(uint32_t a, uint32_t b, uint32_t c) {
        const Vector3 face = Vector3::Cross(positions[b] - positions[a], positions[c] - positions[a]);
        // The cross product is twice the triangle's area long, so this drops triangles whose
        // doubled area is below 1e-7.
        if (face.SqrMagnitude() < 1e-14f) return;  // degenerate (a pole of a sphere)
        const Vector3 n = normals[a] + normals[b] + normals[c];
        // Swapping two corners reverses the winding. Corners (0,0,0), (1,0,0), (0,1,0) give a face
        // of (0,0,1); with three normals of (0,0,-1) the dot product is -3, so b and c change
        // places.
        if (Vector3::Dot(face, n) < 0) std::swap(b, c);
        indices.insert(indices.end(), {a, b, c});
    }

    // The two triangles share the diagonal a-c. Where one side of the quad collapses to a point,
    // Triangle drops one of them and keeps the other.
    void QuadIndices(uint32_t a, uint32_t b, uint32_t c, uint32_t d) {  // a b c d around the quad
        Triangle(a, b, c);
        Triangle(a, c, d);
    }

    /// A (columns + 1) x (rows + 1) grid of vertices from point(u, v) with u, v in [0, 1].
    template <class Point>
    void Grid(int columns, int rows, Point point) {
        // Earlier parts may already be in the arrays, so this grid's indices start after them.
        const auto base = static_cast<uint32_t>(positions.size());
        // Both loops include the end value. On a round shape the columns at u = 0 and u = 1 share
        // positions but not uvs, so the texture does not run backwards across the seam.
        for (int j = 0; j <= rows; ++j) {
            for (int i = 0; i <= columns; ++i) {
                const float u = static_cast<float>(i) / static_cast<float>(columns);
                const float v = static_cast<float>(j) / static_cast<float>(rows);
                Vector3 p, n;
                // The callback must set both p and n.
                point(u, v, p, n);
                Add(p, n, {u, v});
            }
        }
        const auto stride = static_cast<uint32_t>(columns + 1);
        for (int j = 0; j < rows; ++j) {
            for (int i = 0; i < columns; ++i) {
                // With 4 columns the stride is 5, so the cell at i = 2, j = 1 starts at base + 7
                // and its corners are 7, 8, 13 and 12 from base.
                const uint32_t a = base + static_cast<uint32_t>(j) * stride + static_cast<uint32_t>(i);
                QuadIndices(a, a + 1, a + 1 + stride, a + stride);
            }
        }
    }

    /// A flat disc (cap) at height y facing ny (+1 or -1).
    void Disc(float y, float ny, float radius, int segments) {
        // A cap has vertices of its own, even where they coincide with the side's, so that its
        // flat normals keep the rim sharp.
        const uint32_t center = Add({0, y, 0}, {0, ny, 0}, {0.5f, 0.5f});
        const auto first = static_cast<uint32_t>(positions.size());
        // The first rim point is repeated at the end, so the last triangle can use index + 1
        // without wrapping round.
        for (int i = 0; i <= segments; ++i) {
            const float a = kTau * static_cast<float>(i) / static_cast<float>(segments);
            const float s = std::sin(a), c = std::cos(a);
            Add({s * radius, y, c * radius}, {0, ny, 0}, {0.5f + s * 0.5f, 0.5f + c * 0.5f});
        }
        for (int i = 0; i < segments; ++i) {
            Triangle(center, first + static_cast<uint32_t>(i), first + static_cast<uint32_t>(i) + 1);
        }
    }

    /// Scales a unit shape into the box and moves it; normals follow the inverse scale.
    std::shared_ptr<Mesh> Finish(Vector3 scale, Vector3 center) {
        for (Vector3& p : positions)
            p = Vector3::Scale(p, scale) + center;
        // Dividing by the scale keeps normals perpendicular to a stretched surface. With scale (2,
        // 1, 1), the normal (0.707, 0.707, 0) becomes (0.354, 0.707, 0), then (0.447, 0.894, 0) at
        // unit length. No scale component may be zero.
        for (Vector3& n : normals)
            n = Vector3(n.x / scale.x, n.y / scale.y, n.z / scale.z).Normalized();
        auto mesh = std::make_shared<Mesh>();
        // Moves the arrays out, so a Builder can be finished only once.
        mesh->SetGeometry(std::move(positions), std::move(normals), std::move(uvs), std::move(indices));
        return mesh;
    }
};

// Negative sizes count by magnitude, since mirroring would undo the winding Triangle has settled.
// The lower limit keeps the division in Finish away from zero: (-2, 0, 1) becomes (2, 0.0001, 1).
Vector3 SafeSize(Vector3 s) {
    return {std::max(std::fabs(s.x), 1e-4f), std::max(std::fabs(s.y), 1e-4f),
            std::max(std::fabs(s.z), 1e-4f)};
}

// Three is the fewest segments that enclose an area. At the upper limit a sphere has 257 * 129 =
// 33153 vertices.
int SafeSegments(int segments) {
    return std::clamp(segments, 3, 256);
}

/// Point on a unit-diameter sphere at longitude u (0..1 around y) and latitude v (0 south, 1 north).
void SpherePoint(float u, float v, Vector3& p, Vector3& n) {
    const float lon = kTau * u;
    const float lat = Mathf::PI * (v - 0.5f);
    n = {std::cos(lat) * std::sin(lon), std::sin(lat), std::cos(lat) * std::cos(lon)};
    p = n * 0.5f;
}

}  // namespace

void MeshDescription::Reflect(Fields& f) {
    f("mesh", shape);
    f("size", size);
    f("center", center);
    f("segments", segments);
}

// Equal descriptions give equal text, such as "box|1,2,1|0,0,0|16". The name goes in as written,
// so "cube" and "box" have different keys, and numbers keep six significant digits.
std::string MeshDescription::Key() const {
    char buffer[192];
    std::snprintf(buffer, sizeof buffer, "%s|%g,%g,%g|%g,%g,%g|%d", shape.c_str(), size.x, size.y, size.z,
                  center.x, center.y, center.z, segments);
    return buffer;
}

// An empty string means the name is valid. It asks the same Parse as Build, so the two accept the
// same names.
std::string MeshDescription::ShapeProblem() const {
    if (MeshShapes::Parse(shape)) return {};
    return "unknown mesh shape '" + shape + "': expected box, sphere, cylinder, capsule, plane, quad or cone";
}

// The match is exact and case-sensitive.
std::optional<MeshShape> MeshShapes::Parse(const std::string& name) {
    if (name == "box" || name == "cube") return MeshShape::Box;
    if (name == "sphere") return MeshShape::Sphere;
    if (name == "cylinder") return MeshShape::Cylinder;
    if (name == "capsule") return MeshShape::Capsule;
    if (name == "plane") return MeshShape::Plane;
    if (name == "quad") return MeshShape::Quad;
    if (name == "cone") return MeshShape::Cone;
    return std::nullopt;
}

std::shared_ptr<Mesh> MeshShapes::Build(const MeshDescription& d) {
    const std::optional<MeshShape> shape = Parse(d.shape);
    if (!shape) {
        Log::Error("Unknown mesh shape \"" + d.shape +
                   "\" (field mesh): expected box, sphere, cylinder, capsule, plane, quad or cone");
        return nullptr;
    }
    switch (*shape) {
        case MeshShape::Box:
            return Box(d.size, d.center);
        case MeshShape::Sphere:
            return Sphere(d.size, d.center, d.segments);
        case MeshShape::Cylinder:
            return Cylinder(d.size, d.center, d.segments);
        case MeshShape::Capsule:
            return Capsule(d.size, d.center, d.segments);
        case MeshShape::Plane:
            return Plane(d.size, d.center);
        case MeshShape::Quad:
            return Quad(d.size, d.center);
        case MeshShape::Cone:
            return Cone(d.size, d.center, d.segments);
    }
    return nullptr;
}

std::shared_ptr<Mesh> MeshShapes::Box(Vector3 size, Vector3 center) {
    Builder b;
    const Vector3 axes[3] = {Vector3::Right(), Vector3::Up(), Vector3::Forward()};
    for (int axis = 0; axis < 3; ++axis) {
        for (float sign : {1.f, -1.f}) {
            const Vector3 n = axes[axis] * sign;
            // Taking the next two axes in turn gives the face's edges: for axis 2 they are axes 0
            // and 1. Each face gets four vertices of its own, 24 in all, so no normal is shared
            // across an edge.
            const Vector3 u = axes[(axis + 1) % 3];
            const Vector3 v = axes[(axis + 2) % 3];
            b.Grid(1, 1, [&](float s, float t, Vector3& p, Vector3& normal) {
                p = n * 0.5f + u * (s - 0.5f) + v * (t - 0.5f);
                normal = n;
            });
        }
    }
    return b.Finish(SafeSize(size), center);
}

std::shared_ptr<Mesh> MeshShapes::Sphere(Vector3 size, Vector3 center, int segments) {
    Builder b;
    const int columns = SafeSegments(segments);
    // Latitude spans half the angle of longitude, hence half as many rows. At least 2 are needed:
    // 3 segments would give 1 row, with vertices only at the poles and no surface.
    b.Grid(columns, std::max(columns / 2, 2), SpherePoint);
    return b.Finish(SafeSize(size), center);
}

std::shared_ptr<Mesh> MeshShapes::Cylinder(Vector3 size, Vector3 center, int segments) {
    Builder b;
    const int columns = SafeSegments(segments);
    b.Grid(columns, 1, [](float u, float v, Vector3& p, Vector3& n) {
        const float a = kTau * u;
        n = {std::sin(a), 0, std::cos(a)};
        p = {n.x * 0.5f, v - 0.5f, n.z * 0.5f};
    });
    b.Disc(0.5f, 1.f, 0.5f, columns);
    b.Disc(-0.5f, -1.f, 0.5f, columns);
    return b.Finish(SafeSize(size), center);
}

std::shared_ptr<Mesh> MeshShapes::Capsule(Vector3 size, Vector3 center, int segments) {
    // Built at its real proportions (scaling a unit capsule would squash the caps).
    const Vector3 s = SafeSize(size);
    // The smaller of x and z sets the radius, so the cross-section stays round. Size (1, 2, 1)
    // gives radius 0.5, height 2 and half 0.5, with the caps reaching y = -1 and 1. Size (2, 1, 2)
    // has its height raised to 2, which leaves half at 0 and makes a sphere.
    const float radius = 0.5f * std::min(s.x, s.z);
    const float height = std::max(s.y, 2 * radius);
    const float half = 0.5f * height - radius;  // half the straight part
    Builder b;
    const int columns = SafeSegments(segments);
    const int rings = std::max(columns / 4, 2);  // per hemisphere
    for (float side : {-1.f, 1.f}) {
        b.Grid(columns, rings, [&](float u, float v, Vector3& p, Vector3& n) {
            // v runs from the equator (0) to the pole (1) of this hemisphere.
            const float lat = side * 0.5f * Mathf::PI * v;
            const float lon = kTau * u;
            n = {std::cos(lat) * std::sin(lon), std::sin(lat), std::cos(lat) * std::cos(lon)};
            p = n * radius + Vector3(0, side * half, 0);
        });
    }
    // Without a straight part the two hemispheres already meet, and this wall would have no
    // height.
    if (half > 1e-5f) {
        b.Grid(columns, 1, [&](float u, float v, Vector3& p, Vector3& n) {
            const float a = kTau * u;
            n = {std::sin(a), 0, std::cos(a)};
            p = {n.x * radius, (v - 0.5f) * 2 * half, n.z * radius};
        });
    }
    // The points already have their real size, so only the centre is applied.
    return b.Finish(Vector3::One(), center);
}

std::shared_ptr<Mesh> MeshShapes::Plane(Vector3 size, Vector3 center) {
    Builder b;
    b.Grid(1, 1, [](float u, float v, Vector3& p, Vector3& n) {
        p = {u - 0.5f, 0, v - 0.5f};
        n = Vector3::Up();
    });
    // The height in size is ignored. A y scale of 1 leaves the flat shape and its upward normal as
    // they are.
    const Vector3 s = SafeSize(size);
    return b.Finish({s.x, 1, s.z}, center);
}

std::shared_ptr<Mesh> MeshShapes::Quad(Vector3 size, Vector3 center) {
    Builder b;
    b.Grid(1, 1, [](float u, float v, Vector3& p, Vector3& n) {
        p = {u - 0.5f, v - 0.5f, 0};
        // The single face looks along Back and has no second side.
        n = Vector3::Back();
    });
    const Vector3 s = SafeSize(size);
    return b.Finish({s.x, s.y, 1}, center);
}

std::shared_ptr<Mesh> MeshShapes::Cone(Vector3 size, Vector3 center, int segments) {
    Builder b;
    const int columns = SafeSegments(segments);
    // Side normals lean up by the slope: radius 0.5 over height 1.
    const float slope = 0.5f;
    b.Grid(columns, 1, [&](float u, float v, Vector3& p, Vector3& n) {
        const float a = kTau * u;
        // The radius shrinks to 0 at v = 1, so the whole upper row lies on the tip. Each of those
        // vertices keeps the normal of its own direction, and Triangle drops the half of each quad
        // that collapses there.
        const float r = 0.5f * (1 - v);
        n = Vector3(std::sin(a), slope, std::cos(a)).Normalized();
        p = {std::sin(a) * r, v - 0.5f, std::cos(a) * r};
    });
    b.Disc(-0.5f, -1.f, 0.5f, columns);
    return b.Finish(SafeSize(size), center);
}

}  // namespace eng
