// Ray casts, line casts, sphere casts and overlaps against the fixture: layer masks, trigger
// policy, what a hit reports, and that queries see colliders created or moved this frame.
#include <gtest/gtest.h>

#include <algorithm>

#include "PhysicsTestScene.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/Physics.h"
#include "engine/physics/SphereCollider.h"
#include "tests/engine/physics/TestLayers.h"

namespace eng::test {
namespace {

using QueryTest = PhysicsScene;

TEST_F(QueryTest, RayFromAboveHitsTheGroundOnlyThroughAMaskThatHasIt) {
    RaycastHit hit;
    // The ray starts at y = 10 and the ground's top is at y = 0, so the distance equals the
    // starting height. ASSERT stops the test on a miss, before the fields of a hit that was not
    // filled in are read.
    ASSERT_TRUE(Physics::Raycast({3, 10, 3}, Vector3::Down(), hit, 100, LayerMask::GetMask({"Ground"})));
    EXPECT_NEAR(hit.point.y, 0, 1e-4f);
    EXPECT_NEAR(hit.distance, 10, 1e-4f);
    EXPECT_NEAR(Vector3::Distance(hit.normal, Vector3::Up()), 0, 1e-4f);
    EXPECT_EQ(hit.collider, ground->GetComponent<BoxCollider>());
    // With no rigidbody in the hit, the transform is that of the collider's own object. For a
    // collider on a body it is the body's transform instead, as the Cart and Flag test below
    // checks.
    EXPECT_EQ(hit.transform, &ground->Transform());
    EXPECT_EQ(hit.rigidbody, nullptr);

    // The same ray with the ground's layer left out of the mask: the ground must be filtered out,
    // not reported as a blocked hit.
    EXPECT_FALSE(
        Physics::Raycast({3, 10, 3}, Vector3::Down(), hit, 100, LayerMask::GetMask({"Obstacle", "Enemy"})));
    // Too short to reach it, or pointing away.
    EXPECT_FALSE(Physics::Raycast({3, 10, 3}, Vector3::Down(), 9.9f));
    EXPECT_FALSE(Physics::Raycast({3, 10, 3}, Vector3::Up()));
    // A camera ray works the same way.
    ASSERT_TRUE(Physics::Raycast(Ray{{3, 10, 3}, Vector3::Down()}, hit, 100, LayerMask::GetMask({"Ground"})));
    EXPECT_NEAR(hit.distance, 10, 1e-4f);
    // The default distance is unlimited and the default mask has every layer.
    EXPECT_TRUE(Physics::Raycast({3, 1000, 3}, Vector3::Down(), hit));
    // The tolerance is ten times wider here because floats near 1000 are about 6e-5 apart, which
    // uses up most of 1e-4.
    EXPECT_NEAR(hit.point.y, 0, 1e-3f);
}

TEST_F(QueryTest, LinecastIsBlockedByTheWallAndClearThroughTheGap) {
    const LayerMask sight = LayerMask::GetMask({"Obstacle", "Ground"});
    RaycastHit hit;
    // The segment crosses the wall along +z and meets its near face at z = -0.25, so the normal
    // points back toward the start.
    ASSERT_TRUE(Physics::Linecast({5, 1, -3}, {5, 1, 3}, hit, sight));
    EXPECT_EQ(&hit.collider->GameObject(), wallRight);
    EXPECT_NEAR(hit.point.z, -0.25f, 1e-4f);
    EXPECT_NEAR(Vector3::Distance(hit.normal, Vector3::Back()), 0, 1e-4f);
    // At x = 0 the segment passes between the wall pieces. Ground is in the mask too, but the
    // segment runs level at y = 1, above it.
    EXPECT_FALSE(Physics::Linecast({0, 1, -3}, {0, 1, 3}, sight));
    // Stopping short of the wall.
    EXPECT_FALSE(Physics::Linecast({5, 1, -3}, {5, 1, -0.3f}, sight));
}

TEST_F(QueryTest, RaycastAllListsEveryColliderNearestFirst) {
    // The crate floats above the wall with its top at 3 + 0.5 = 3.5. From y = 10 the tops at 3.5,
    // 2 and 0 give the distances 6.5, 8 and 10 checked below.
    Box("Crate", {5, 3, 0}, {1, 1, 1});
    const auto hits = Physics::RaycastAll({5, 10, 0}, Vector3::Down(), 20);
    ASSERT_EQ(hits.size(), 3u);
    EXPECT_EQ(hits[0].collider->GameObject().Name(), "Crate");
    EXPECT_EQ(hits[1].collider->GameObject().Name(), "WallRight");
    EXPECT_EQ(hits[2].collider->GameObject().Name(), "Ground");
    EXPECT_NEAR(hits[0].distance, 6.5f, 1e-4f);
    EXPECT_NEAR(hits[1].distance, 8, 1e-4f);
    EXPECT_NEAR(hits[2].distance, 10, 1e-4f);
}

TEST_F(QueryTest, TriggersAreIgnoredUnlessTheQueryAsksForThem) {
    // The zone spans y = 0 to 2, so a ray that counts triggers stops at y = 2 and one that ignores
    // them goes on to the ground.
    GameObject* zone = Box("Zone", {3, 1, 3}, {2, 2, 2});
    zone->GetComponent<BoxCollider>()->SetIsTrigger(true);

    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({3, 10, 3}, Vector3::Down(), hit));
    EXPECT_EQ(&hit.collider->GameObject(), ground);
    ASSERT_TRUE(Physics::Raycast({3, 10, 3}, Vector3::Down(), hit, 100, LayerMask::All(),
                                 QueryTriggerInteraction::Collide));
    EXPECT_EQ(&hit.collider->GameObject(), zone);
    EXPECT_NEAR(hit.point.y, 2, 1e-4f);

    // The sphere reaches down to y = 0.5, clear of the ground, so the zone is the one collider it
    // can find.
    EXPECT_TRUE(Physics::OverlapSphere({3, 1, 3}, 0.5f).empty());
    const auto inside =
        Physics::OverlapSphere({3, 1, 3}, 0.5f, LayerMask::All(), QueryTriggerInteraction::Collide);
    ASSERT_EQ(inside.size(), 1u);
    EXPECT_EQ(&inside[0]->GameObject(), zone);
}

TEST_F(QueryTest, OverlapSphereAndSphereCastFindTheWall) {
    const LayerMask obstacles = LayerMask::GetMask({"Obstacle"});
    // The wall's far face is at z = 0.25. This sphere reaches back to z = 0.1 and overlaps it; the
    // one at z = 0.8 stops at 0.3.
    const auto touching = Physics::OverlapSphere({5, 1, 0.6f}, 0.5f);
    ASSERT_EQ(touching.size(), 1u);
    EXPECT_EQ(&touching[0]->GameObject(), wallRight);
    EXPECT_TRUE(Physics::OverlapSphere({5, 1, 0.8f}, 0.5f).empty());  // 0.05 away
    EXPECT_TRUE(Physics::OverlapSphere({5, 1, 0.6f}, 0.5f, LayerMask::GetMask({"Ground"})).empty());
    // Touching ground and wall at once: each collider once.
    EXPECT_EQ(Physics::OverlapSphere({5, 0.3f, 0.5f}, 0.5f).size(), 2u);

    RaycastHit hit;
    // The distance is how far the centre travels, not how far the contact point is: the centre
    // stops at z = -0.25 - 0.5 = -0.75, which is 4.25 from -5. The hit point lies on the wall's
    // face.
    ASSERT_TRUE(Physics::SphereCast({5, 1, -5}, 0.5f, Vector3::Forward(), hit, 10, obstacles));
    EXPECT_EQ(&hit.collider->GameObject(), wallRight);
    EXPECT_NEAR(hit.distance, 4.25f, 1e-3f);
    EXPECT_NEAR(hit.point.z, -0.25f, 1e-3f);
    EXPECT_NEAR(Vector3::Distance(hit.normal, Vector3::Back()), 0, 1e-3f);
    // A sphere of diameter 1 passes the 2-wide gap; one of diameter 2.2 does not.
    EXPECT_FALSE(Physics::SphereCast({0, 1, -5}, 0.5f, Vector3::Forward(), hit, 10, obstacles));
    // At radius 1.1 the sphere also dips to y = -0.1, below the ground's top. The obstacle mask
    // keeps the ground out, so a hit here has to come from the wall.
    EXPECT_TRUE(Physics::SphereCast({0, 1, -5}, 1.1f, Vector3::Forward(), hit, 10, obstacles));
}

TEST_F(QueryTest, ARayStartingInsideAColliderDoesNotHitIt) {
    RaycastHit hit;
    // The start lies within the wall, between its faces at z = -0.25 and 0.25 and under its top at
    // y = 2. The ray must leave it unreported and go on to the ground.
    ASSERT_TRUE(Physics::Raycast({5, 1, 0}, Vector3::Down(), hit));
    EXPECT_EQ(&hit.collider->GameObject(), ground);
}

TEST_F(QueryTest, QueriesSeeCollidersCreatedMovedResizedOrDisabledThisFrame) {
    // No step runs in this test, so each change below has to reach the next ray through the query
    // itself.
    GameObject* crate = Box("Crate", {3, 0.5f, 3}, {1, 1, 1});
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({3, 10, 3}, Vector3::Down(), hit));
    EXPECT_EQ(&hit.collider->GameObject(), crate);
    EXPECT_NEAR(hit.point.y, 1, 1e-4f);

    crate->Transform().SetPosition({-3, 0.5f, 3});
    ASSERT_TRUE(Physics::Raycast({-3, 10, 3}, Vector3::Down(), hit));
    EXPECT_EQ(&hit.collider->GameObject(), crate);

    // The size grows about the centre at y = 0.5: half of 3 puts the top at 2.
    crate->GetComponent<BoxCollider>()->SetSize({1, 3, 1});
    ASSERT_TRUE(Physics::Raycast({-3, 10, 3}, Vector3::Down(), hit));
    EXPECT_NEAR(hit.point.y, 2, 1e-4f);

    // The height becomes 3 x 2 = 6, so the top is at 0.5 + 3 = 3.5.
    crate->Transform().SetLocalScale({1, 2, 1});  // lossy scale applies to the size
    ASSERT_TRUE(Physics::Raycast({-3, 10, 3}, Vector3::Down(), hit));
    EXPECT_NEAR(hit.point.y, 3.5f, 1e-4f);

    crate->GetComponent<BoxCollider>()->SetEnabled(false);
    ASSERT_TRUE(Physics::Raycast({-3, 10, 3}, Vector3::Down(), hit));
    EXPECT_EQ(&hit.collider->GameObject(), ground);

    crate->GetComponent<BoxCollider>()->SetEnabled(true);
    crate->SetLayer(test::TestLayers::Enemy);  // a layer change is picked up as well
    // The mask holds Enemy alone, so a stale layer or a collider still disabled would make this
    // ray miss.
    ASSERT_TRUE(Physics::Raycast({-3, 10, 3}, Vector3::Down(), hit, 100, LayerMask::GetMask({"Enemy"})));
    EXPECT_EQ(&hit.collider->GameObject(), crate);
}

TEST_F(QueryTest, QueriesBetweenStepsSeeWhereDynamicsLeftABody) {
    // Queries skip their sync while nothing was written; a step that moves a body is such a write.
    GameObject* crate = BodyBox("Falling", {-3, 6, 3}, {1, 1, 1});
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({-3, 10, 3}, Vector3::Down(), hit));
    EXPECT_NEAR(hit.point.y, 6.5f, 1e-3f);
    ASSERT_TRUE(Physics::Raycast({-3, 10, 3}, Vector3::Down(), hit));  // nothing written in between
    EXPECT_NEAR(hit.point.y, 6.5f, 1e-3f);
    // Long enough for the crate to fall from y = 6 and settle. Its centre ends near 0.5 and its
    // top near 1; the wider tolerance below allows for the solver's resting error.
    Step(150);
    ASSERT_TRUE(Physics::Raycast({-3, 10, 3}, Vector3::Down(), hit));
    EXPECT_EQ(&hit.collider->GameObject(), crate);
    EXPECT_NEAR(hit.point.y, 1, 0.05f);  // resting on the ground
}

TEST_F(QueryTest, HitsOnABodyReportTheColliderItsBodyAndTheBodyTransform) {
    GameObject* cart = BodyBox("Cart", {3, 3, 3}, {1, 1, 1}, true);
    // The flag has a collider but no body of its own, so its sphere belongs to the cart's body.
    // Its centre is at y = 3 + 2 = 5 and its top at 5.25.
    GameObject* flag = GameObject::Create("Flag", &cart->Transform());
    flag->Transform().SetLocalPosition({0, 2, 0});
    auto* sphere = flag->AddComponent<SphereCollider>();
    sphere->SetRadius(0.25f);

    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({3, 10, 3}, Vector3::Down(), hit));
    EXPECT_EQ(hit.collider, sphere);
    EXPECT_EQ(hit.rigidbody, cart->GetComponent<Rigidbody>());
    EXPECT_EQ(hit.transform, &cart->Transform());
    EXPECT_NEAR(hit.point.y, 5.25f, 1e-4f);
    EXPECT_EQ(sphere->Rigidbody(), cart->GetComponent<Rigidbody>());

    // At 0.4 from the centre the ray misses the sphere of radius 0.25 but still meets the cart,
    // which reaches out to 0.5. Both colliders share one body, yet the hit tells them apart.
    ASSERT_TRUE(Physics::Raycast({3.4f, 10, 3}, Vector3::Down(), hit));
    EXPECT_EQ(hit.collider, cart->GetComponent<BoxCollider>());
    EXPECT_NEAR(hit.point.y, 3.5f, 1e-4f);
}

TEST_F(QueryTest, BadQueryArgumentsFindNothing) {
    RaycastHit hit;
    // The ground lies below this origin, as the first test shows, so a miss comes from the bad
    // argument and not from an empty scene.
    EXPECT_FALSE(Physics::Raycast({3, 10, 3}, Vector3::Zero(), hit));
    EXPECT_FALSE(Physics::Raycast({3, 10, 3}, Vector3::Down(), hit, -1));
    // NaN compares false with everything, so a plain check for a negative distance would let it
    // through.
    EXPECT_FALSE(Physics::Raycast({3, 10, 3}, Vector3::Down(), hit, Mathf::Infinity * 0));  // NaN
    // The centre is on the ground's surface, so a sphere of any valid radius would touch it.
    EXPECT_TRUE(Physics::OverlapSphere({3, 0, 3}, -1).empty());
    // Start and end are the same point, which leaves no direction to cast along.
    EXPECT_FALSE(Physics::Linecast({3, 1, 3}, {3, 1, 3}));
}

}  // namespace
}  // namespace eng::test
