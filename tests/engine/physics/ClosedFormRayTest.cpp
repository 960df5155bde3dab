// The closed-form ray tests against boxes, spheres and capsules, checked against exact answers
// and against Bullet's own (GJK) ray test on the same shapes.
#include <gtest/gtest.h>

#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>
#include <btBulletCollisionCommon.h>

#include <cmath>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "engine/physics/RayShapeTest.h"

namespace eng {
namespace {

using bullet::HasClosedFormRayTest;
using bullet::RayTestShape;
using bullet::ShapeRayHit;

// One ray and its expected outcome; the rows below fill the members in this order. On a miss,
// fraction and normal are placeholders that must not be read, since the empty braces run
// btVector3's default constructor, which sets no components.
struct Case {
    std::string name;
    btVector3 from, to;
    bool hits;
    float fraction;  // when it hits
    btVector3 normal;
};

// Runs each row through RayTestShape. The ASSERT leaves only this function when the shape is
// unsupported, so the calling test goes on with its next shape.
void Check(const btCollisionShape& shape, const std::vector<Case>& cases) {
    ASSERT_TRUE(HasClosedFormRayTest(shape));
    for (const Case& c : cases) {
        ShapeRayHit hit;
        // Starts at a value no single shape can report, so the check for -1 below proves that the
        // call wrote the child index, on a miss as well as on a hit.
        int child = 7;
        const bool found = RayTestShape(shape, c.from, c.to, hit, child);
        EXPECT_EQ(found, c.hits) << c.name;
        EXPECT_EQ(child, -1) << c.name;
        // A wrong hit or miss is already recorded above. Going on would compare a hit that was
        // never filled, or expectations the row does not have.
        if (!found || !c.hits) continue;
        EXPECT_NEAR(hit.fraction, c.fraction, 1e-5f) << c.name;
        EXPECT_NEAR((hit.normal - c.normal).length(), 0, 1e-4f) << c.name;
    }
}

TEST(ClosedFormRayTest, BoxFacesInsideStartsShortRaysAndParallelMisses) {
    // The arguments are half extents, so the top face is at y = 2. The first ray runs 20 down from
    // y = 12 and meets it after 10, hence 0.5. The diagonal one reaches x = -1 halfway, at y = 1,
    // which is within the face. The corner ray ends at y = 2.5 and so never comes down to the box.
    // A start inside counts as a miss.
    const btBoxShape box(btVector3(1, 2, 3));
    Check(box, {
                   {"down onto the top", {0.5f, 12, 0}, {0.5f, -8, 0}, true, 0.5f, {0, 1, 0}},
                   {"along -x", {11, 0, 1}, {-9, 0, 1}, true, 0.5f, {1, 0, 0}},
                   {"along +z", {0, 0, -13}, {0, 0, 7}, true, 0.5f, {0, 0, -1}},
                   {"diagonal onto the x face", {-3, 0, 0}, {1, 2, 0}, true, 0.5f, {-1, 0, 0}},
                   {"starts inside", {0, 0, 0}, {0, -10, 0}, false, 0, {}},
                   {"ends short", {0, 12, 0}, {0, 2.5f, 0}, false, 0, {}},
                   {"parallel beside", {1.5f, 10, 0}, {1.5f, -10, 0}, false, 0, {}},
                   {"pointing away", {0, 5, 0}, {0, 15, 0}, false, 0, {}},
                   {"past a corner", {-3, 5, 0}, {3, 2.5f, 0}, false, 0, {}},
               });
}

TEST(ClosedFormRayTest, SphereAndCapsulesOnEachAxis) {
    // The ray one unit off centre meets the surface at y = sqrt(4 - 1) = 1.732, so it has covered
    // 10 - 1.732 of its 20. The normal is that point divided by the radius.
    const btSphereShape sphere(2);
    Check(sphere, {
                      {"head on", {0, 0, -6}, {0, 0, 2}, true, 0.5f, {0, 0, -1}},
                      {"off centre",
                       {1, 10, 0},
                       {1, -10, 0},
                       true,
                       (10 - std::sqrt(3.0f)) / 20,
                       {0.5f, std::sqrt(3.0f) / 2, 0}},
                      {"starts inside", {0.5f, 0, 0}, {10, 0, 0}, false, 0, {}},
                      {"misses", {2.1f, 10, 0}, {2.1f, -10, 0}, false, 0, {}},
                  });
    // Radius 0.5, core segment 2 long (half height 1) along its axis.
    const btCapsuleShape y(0.5f, 2);
    // For the ray 0.3 off the axis, the cap centre is at y = 1 and the surface lies sqrt(0.25 -
    // 0.09) = 0.4 above it, so the hit is at y = 1.4, after 9.6 of 20. The normal is (0.3, 0.4) /
    // 0.5. The total half height is 1.5, which the ray at 1.6 clears.
    Check(y, {
                 {"side", {-5.5f, 0.3f, 0}, {4.5f, 0.3f, 0}, true, 0.5f, {-1, 0, 0}},
                 {"top cap", {0, 11.5f, 0}, {0, -8.5f, 0}, true, 0.5f, {0, 1, 0}},
                 {"cap off the axis", {0.3f, 11, 0}, {0.3f, -9, 0}, true, (10 - 0.4f) / 20, {0.6f, 0.8f, 0}},
                 {"starts in a cap", {0, 1.3f, 0}, {0, 11, 0}, false, 0, {}},
                 {"starts in the side", {0.4f, -0.9f, 0}, {10, -0.9f, 0}, false, 0, {}},
                 {"passes over", {-5, 1.6f, 0}, {5, 1.6f, 0}, false, 0, {}},
             });
    const btCapsuleShapeX x(0.5f, 2);
    // The same sizes with the axis turned: the side is now met at y = 0.5 and the cap at x = 1.5,
    // which an axis mix-up would swap.
    Check(x, {
                 {"side", {0.3f, 5.5f, 0}, {0.3f, -4.5f, 0}, true, 0.5f, {0, 1, 0}},
                 {"end cap", {11.5f, 0, 0}, {-8.5f, 0, 0}, true, 0.5f, {1, 0, 0}},
             });
    const btCapsuleShapeZ z(0.5f, 2);
    Check(z, {
                 {"side", {5.5f, 0, -0.3f}, {-4.5f, 0, -0.3f}, true, 0.5f, {1, 0, 0}},
                 {"end cap", {0, 0, -11.5f}, {0, 0, 8.5f}, true, 0.5f, {0, 0, -1}},
             });
}

TEST(ClosedFormRayTest, ACompoundReportsTheNearestChildInItsFrame) {
    // The compound keeps plain pointers to its children and does not own them, so they are
    // declared first and outlive it.
    btBoxShape low(btVector3(1, 1, 1));
    btSphereShape high(1);
    btCompoundShape compound(true, 2);
    compound.addChildShape(btTransform(btQuaternion::getIdentity(), btVector3(0, 0, 0)), &low);
    // Turned a quarter about z: a ray along -y meets the sphere first.
    compound.addChildShape(btTransform(btQuaternion(btVector3(0, 0, 1), SIMD_HALF_PI), btVector3(0, 4, 0)),
                           &high);
    ASSERT_TRUE(HasClosedFormRayTest(compound));
    ShapeRayHit hit;
    int child = -1;
    // The sphere's top is at y = 4 + 1 = 5, so the hit comes after 5 of 20; the box below would
    // only be met after 9.
    ASSERT_TRUE(RayTestShape(compound, {0, 10, 0}, {0, -10, 0}, hit, child));
    EXPECT_EQ(child, 1);
    EXPECT_NEAR(hit.fraction, 5.0f / 20, 1e-5f);
    // A normal left in the turned child's own frame would be (1, 0, 0) here, so this fails unless
    // it is rotated back into the compound's frame.
    EXPECT_NEAR((hit.normal - btVector3(0, 1, 0)).length(), 0, 1e-4f);
    // At y = 0 the ray passes under the sphere, which spans y = 3 to 5, and meets the box at x = 1
    // after 4 of 10. The result variables are reused, so the call has to overwrite both.
    ASSERT_TRUE(RayTestShape(compound, {5, 0, 0}, {-5, 0, 0}, hit, child));
    EXPECT_EQ(child, 0);
    EXPECT_NEAR(hit.fraction, 0.4f, 1e-5f);

    btConeShape cone(1, 2);
    // A single child without a closed form is enough to rule out the whole compound.
    compound.addChildShape(btTransform::getIdentity(), &cone);
    EXPECT_FALSE(HasClosedFormRayTest(compound)) << "a cone is left to Bullet";
    btBoxShape scaled(btVector3(1, 1, 1));
    scaled.setLocalScaling(btVector3(2, 1, 1));
    EXPECT_FALSE(HasClosedFormRayTest(scaled)) << "local scaling is left to Bullet";
}

// The box as twelve triangles, which Bullet tests exactly (its GJK cast on a box stops up to a few
// centimetres short, with normals bent near the edges, so it is no reference for boxes).
std::unique_ptr<btTriangleMesh> BoxTriangles(const btVector3& h) {
    auto mesh = std::make_unique<btTriangleMesh>();
    // Bits 0, 1 and 2 of the index choose the positive side in x, y and z: corner 5 is (+x, -y,
    // +z).
    auto corner = [&](int i) {
        return btVector3(i & 1 ? h.x() : -h.x(), i & 2 ? h.y() : -h.y(), i & 4 ? h.z() : -h.z());
    };
    // Each row goes round one face, so the split below along the diagonal from its first to its
    // third corner covers the face. The winding is not uniform: the first two rows both turn
    // towards +z, though they are opposite faces.
    const int faces[6][4] = {{0, 1, 3, 2}, {4, 5, 7, 6}, {0, 1, 5, 4},
                             {2, 3, 7, 6}, {0, 2, 6, 4}, {1, 3, 7, 5}};
    for (const auto& f : faces) {
        mesh->addTriangle(corner(f[0]), corner(f[1]), corner(f[2]));
        mesh->addTriangle(corner(f[0]), corner(f[2]), corner(f[3]));
    }
    return mesh;
}

// Rays aimed at points well inside each shape hit where Bullet's reference says: exact triangles
// for the box, GJK (accurate on round shapes) for the sphere and capsules.
TEST(ClosedFormRayTest, AgreesWithBulletOnRandomRays) {
    const btVector3 half(0.5f, 1.5f, 4);
    const auto triangles = BoxTriangles(half);
    // The shape refers to the triangle mesh without copying it, so the mesh must live as long as
    // the shape.
    btBvhTriangleMeshShape boxReference(triangles.get(), true);
    struct Pair {
        std::unique_ptr<btCollisionShape> shape;
        btCollisionShape* reference;  // nullptr: the shape itself
        float tolerance;              // metres
    };
    std::vector<Pair> pairs;
    pairs.push_back({std::make_unique<btBoxShape>(half), &boxReference, 1e-4f});
    pairs.push_back({std::make_unique<btSphereShape>(0.8f), nullptr, 5e-3f});
    pairs.push_back({std::make_unique<btCapsuleShape>(0.4f, 1.8f), nullptr, 5e-3f});
    pairs.push_back({std::make_unique<btCapsuleShapeX>(0.3f, 1), nullptr, 5e-3f});
    // The fixed seed gives the same generator sequence on each run, so a failing ray number can be
    // found again.
    std::mt19937 random(7);
    std::uniform_real_distribution<float> unit(-1, 1);
    for (const Pair& pair : pairs) {
        btCollisionShape& reference = pair.reference ? *pair.reference : *pair.shape;
        btCollisionObject object;
        object.setCollisionShape(&reference);
        for (int i = 0; i < 200; ++i) {
            // At most 0.2 from the centre on each axis, so at most 0.283 from the axis of the
            // thinnest capsule, whose radius is 0.3. Every ray therefore has to hit.
            const btVector3 target = btVector3(unit(random), unit(random), unit(random)) * 0.2f;
            btVector3 away(unit(random), unit(random), unit(random));
            // A vector this short gives no dependable direction when normalized.
            if (away.length2() < 1e-4f) continue;
            const btVector3 from = target + away.normalized() * 12;
            // The ray is 24 long with the target at its middle. Multiplying a fraction by 24 below
            // turns it into a distance that can be held against the tolerance.
            const btVector3 to = from + (target - from) * 2;
            btCollisionWorld::ClosestRayResultCallback bullet(from, to);
            // Selects the GJK cast for convex shapes instead of the faster, approximate
            // sub-simplex one.
            bullet.m_flags |= btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;
            btCollisionWorld::rayTestSingle(btTransform(btQuaternion::getIdentity(), from),
                                            btTransform(btQuaternion::getIdentity(), to), &object, &reference,
                                            btTransform::getIdentity(), bullet);
            ShapeRayHit hit;
            int child = 0;
            const char* name = pair.shape->getName();
            ASSERT_TRUE(RayTestShape(*pair.shape, from, to, hit, child)) << name << " ray " << i;
            ASSERT_TRUE(bullet.hasHit()) << name << " ray " << i;
            EXPECT_NEAR(hit.fraction * 24, bullet.m_closestHitFraction * 24, pair.tolerance) << name;
            // Compares only the line of the normals, whatever sign the reference uses; the next
            // check settles the direction of ours.
            EXPECT_GT(std::fabs(hit.normal.dot(bullet.m_hitNormalWorld)), 0.999f) << name;
            EXPECT_LT(hit.normal.dot(to - from), 0) << name << ": the normal faces the ray";
        }
    }
}

}  // namespace
}  // namespace eng
