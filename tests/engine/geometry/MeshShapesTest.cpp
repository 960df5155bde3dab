/*
 * Builds each procedural shape and checks the geometry itself: array sizes, bounds, winding and
 * normals. One parameterized test runs over the table of shapes further down, so a new shape is
 * covered by adding a row there. Separate tests check which way the flat shapes face, the error
 * for an unknown shape name, and that a mesh refuses inconsistent data while keeping what it had.
 */
#include <gtest/gtest.h>

#include "engine/core/Fields.h"
#include "engine/core/Log.h"
#include "engine/geometry/MeshShapes.h"

namespace eng {
namespace {

// One row of the table. Set convex to false for flat shapes: their centre lies in the surface, so
// the test that faces point away from it would give zero.
struct ShapeCase {
    const char* shape;
    Vector3 size;
    Vector3 center;
    bool convex;
};

class ProceduralMesh : public ::testing::TestWithParam<ShapeCase> {};

TEST_P(ProceduralMesh, FitsItsBoxAndEveryTriangleIsClockwiseFromOutside) {
    const ShapeCase& c = GetParam();
    MeshDescription d;
    d.shape = c.shape;
    d.size = c.size;
    d.center = c.center;
    // Divisible by four, so a ring that starts on an axis has vertices at 0, 90, 180 and 270
    // degrees and can touch all sides of its box. A count such as 15 would fall short of the
    // expected bounds.
    d.segments = 16;
    const std::shared_ptr<Mesh> mesh = MeshShapes::Build(d);
    ASSERT_NE(mesh, nullptr);
    ASSERT_GT(mesh->Indices().size(), 0u);
    ASSERT_EQ(mesh->Indices().size() % 3, 0u);
    ASSERT_EQ(mesh->Normals().size(), mesh->Positions().size());
    ASSERT_EQ(mesh->Uvs().size(), mesh->Positions().size());

    const Bounds& b = mesh->LocalBounds();
    // Flat shapes ignore one part of the size: the plane row asks for height 1 and must get 0. The
    // name is wrapped in std::string because comparing two const char pointers would compare
    // addresses.
    const Vector3 expectedSize = std::string(c.shape) == "plane"  ? Vector3(c.size.x, 0, c.size.z)
                                 : std::string(c.shape) == "quad" ? Vector3(c.size.x, c.size.y, 0)
                                                                  : c.size;
    EXPECT_NEAR(b.Size().x, expectedSize.x, 1e-4f);
    EXPECT_NEAR(b.Size().y, expectedSize.y, 1e-4f);
    EXPECT_NEAR(b.Size().z, expectedSize.z, 1e-4f);
    EXPECT_NEAR(Vector3::Distance(b.center, c.center), 0.f, 1e-4f);

    const auto& p = mesh->Positions();
    const auto& n = mesh->Normals();
    const auto& idx = mesh->Indices();
    for (size_t t = 0; t < idx.size(); t += 3) {
        const Vector3 a = p[idx[t]], bb = p[idx[t + 1]], cc = p[idx[t + 2]];
        // Left-handed: clockwise seen from outside means Cross(b - a, c - a) points outwards.
        const Vector3 face = Vector3::Cross(bb - a, cc - a);
        // The winding must agree with the shading normals. The strict comparison also catches a
        // triangle without area, whose cross product is zero.
        ASSERT_GT(Vector3::Dot(face, n[idx[t]] + n[idx[t + 1]] + n[idx[t + 2]]), 0.f) << "triangle " << t / 3;
        if (c.convex) {
            const Vector3 centroid = (a + bb + cc) / 3.f;
            // Needed beside the check above, which would pass if winding and normals were both
            // turned inwards. From a point inside a convex solid, each face points away.
            ASSERT_GT(Vector3::Dot(face, centroid - c.center), 0.f) << "triangle " << t / 3;
        }
    }
    // Stretching a shape unevenly, as in the 2 x 1 x 0.5 sphere, changes the length of its normals
    // unless they are normalized again.
    for (const Vector3& normal : n)
        EXPECT_NEAR(normal.Magnitude(), 1.f, 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(Shapes, ProceduralMesh,
                         ::testing::Values(ShapeCase{"box", {1, 2, 3}, {0, 1, 0}, true},
                                           ShapeCase{"cube", {1, 1, 1}, {0, 0, 0}, true},
                                           ShapeCase{"sphere", {1, 1, 1}, {0.5f, 0, 0}, true},
                                           ShapeCase{"sphere", {2, 1, 0.5f}, {0, 0, 0}, true},
                                           ShapeCase{"cylinder", {1, 2, 1}, {0, 1, 0}, true},
                                           ShapeCase{"capsule", {0.7f, 1.8f, 0.7f}, {0, 0.9f, 0}, true},
                                           ShapeCase{"capsule", {1, 1, 1}, {0, 0, 0}, true},
                                           ShapeCase{"cone", {1, 1, 1}, {0, 0, 0}, true},
                                           ShapeCase{"plane", {10, 1, 10}, {0, 0, 0}, false},
                                           ShapeCase{"quad", {2, 1, 1}, {0, 0, 0}, false}));

TEST(ProceduralMesh, PlaneFacesUpAndQuadFacesTheDefaultCamera) {
    EXPECT_EQ(MeshShapes::Plane()->Normals()[0], Vector3::Up());
    EXPECT_EQ(MeshShapes::Quad()->Normals()[0], Vector3::Back());
}

TEST(ProceduralMesh, UnknownShapeIsAnErrorNamingTheField) {
    LogCapture log;
    MeshDescription d;
    d.shape = "torus";
    EXPECT_EQ(MeshShapes::Build(d), nullptr);
    EXPECT_TRUE(log.Contains("torus"));
    EXPECT_TRUE(log.Contains("field mesh"));
}

TEST(Mesh, RejectsInconsistentGeometryWithoutChangingIt) {
    LogCapture log;
    Mesh mesh;
    // Empty normals and UVs are accepted. For these corners Cross(b - a, c - a) is (0, 1, 0) x (1,
    // 0, 0) = (0, 0, -1), the normal expected below.
    ASSERT_TRUE(mesh.SetGeometry({{0, 0, 0}, {0, 1, 0}, {1, 0, 0}}, {}, {}, {0, 1, 2}));
    EXPECT_EQ(mesh.Normals()[0], Vector3(0, 0, -1));  // recalculated: clockwise from -z
    // Indices 1 and 2 point past the single vertex. The next two calls fail for one colour against
    // three vertices and for a range of 6 over 3 indices.
    EXPECT_FALSE(mesh.SetGeometry({{0, 0, 0}}, {}, {}, {0, 1, 2}));
    EXPECT_FALSE(mesh.SetColors({Color::Red()}));
    EXPECT_FALSE(mesh.SetSubMeshes({{0, 6}}));
    // Still three vertices, not one: a refused call leaves the old geometry in place, and each
    // refusal logs one error.
    EXPECT_EQ(mesh.VertexCount(), 3);
    EXPECT_EQ(log.Count(LogLevel::Error), 3);
}

}  // namespace
}  // namespace eng
