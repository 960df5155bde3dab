// Between steps a query checks only the colliders and bodies whose transforms were written since
// the last sync. What that list must not miss: a move through a parent, a write right before the
// query, a collider or body that leaves while it is listed, and the changes that are no move at
// all (layer, trigger flag, size), which still reach the next query.
#include <gtest/gtest.h>

#include <functional>
#include <utility>

#include "PhysicsTestScene.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/Physics.h"
#include "engine/physics/SphereCollider.h"
#include "tests/engine/physics/TestLayers.h"

namespace eng::test {
namespace {

using QuerySyncTest = PhysicsScene;

/// Runs its work in its first Update.
class RunInUpdate : public Component {
public:
    explicit RunInUpdate(std::function<void()> work) : _work(std::move(work)) {}
    void Update() override {
        if (_work) std::exchange(_work, nullptr)();
    }

private:
    std::function<void()> _work;
};

/// The object the ray straight down at (x, z) meets first, or nullptr.
GameObject* FirstHitBelow(float x, float z, LayerMask mask = LayerMask::All(),
                          QueryTriggerInteraction triggers = QueryTriggerInteraction::Ignore) {
    RaycastHit hit;
    if (!Physics::Raycast({x, 20, z}, Vector3::Down(), hit, 100, mask, triggers)) return nullptr;
    return &hit.collider->GameObject();
}

TEST_F(QuerySyncTest, AMovedAncestorCarriesEveryColliderBelowItIntoTheNextQuery) {
    // A static collider two levels down, and a kinematic body with a collider on a descendant.
    GameObject* rig = GameObject::Create("Rig");
    GameObject* arm = GameObject::Create("Arm", &rig->Transform());
    GameObject* plate = Box("Plate", {3, 3, 3}, {1, 0.2f, 1}, PhysicsLayers::Default, &arm->Transform());
    GameObject* cart = BodyBox("Cart", {-3, 1, 3}, {1, 1, 1}, true);
    cart->Transform().SetParent(&rig->Transform());
    GameObject* mast = GameObject::Create("Mast", &cart->Transform());
    mast->Transform().SetLocalPosition({0, 2, 0});
    mast->AddComponent<SphereCollider>()->SetRadius(0.25f);
    ASSERT_EQ(FirstHitBelow(3, 3), plate);
    ASSERT_EQ(FirstHitBelow(-3, 3), mast);

    rig->Transform().SetPosition({0, 0, -6});  // everything now stands at z = -3
    EXPECT_EQ(FirstHitBelow(3, -3), plate);
    EXPECT_EQ(FirstHitBelow(-3, -3), mast);
    EXPECT_EQ(FirstHitBelow(3, 3), ground);
    EXPECT_EQ(FirstHitBelow(-3, 3), ground);

    // The arm alone moves the plate and nothing else.
    arm->Transform().SetLocalPosition({1, 0, 0});
    EXPECT_EQ(FirstHitBelow(4, -3), plate);
    EXPECT_EQ(FirstHitBelow(-3, -3), mast);

    // The mast moving on its body: the compound follows at the next query.
    mast->Transform().SetLocalPosition({1, 2, 0});
    EXPECT_EQ(FirstHitBelow(-2, -3), mast);
    EXPECT_EQ(FirstHitBelow(-3.4f, -3), cart);
}

TEST_F(QuerySyncTest, EachQueryBetweenWritesSeesThePoseWrittenJustBefore) {
    GameObject* a = Box("A", {-6, 0.5f, 6}, {1, 1, 1});
    GameObject* b = BodyBox("B", {6, 0.5f, 3}, {1, 1, 1}, true);
    GameObject* zone = Box("Zone", {0, 0.5f, -6}, {1, 1, 1});
    zone->GetComponent<BoxCollider>()->SetIsTrigger(true);
    for (int i = 0; i < 8; ++i) {
        const float x = -4.f + static_cast<float>(i);
        a->Transform().SetPosition({x, 0.5f, 6});
        b->Transform().SetPosition({-x, 0.5f, 3});
        EXPECT_EQ(FirstHitBelow(x, 6), a) << "step " << i;
        EXPECT_EQ(FirstHitBelow(-x, 3), b) << "step " << i;
        zone->Transform().SetPosition({x, 0.5f, -6});
        EXPECT_EQ(FirstHitBelow(x, -6, LayerMask::All(), QueryTriggerInteraction::Collide), zone) << i;
        const auto inside =
            Physics::OverlapSphere({x, 0.5f, -6}, 0.1f, LayerMask::All(), QueryTriggerInteraction::Collide);
        ASSERT_EQ(inside.size(), 1u) << "step " << i;
        EXPECT_EQ(&inside.front()->GameObject(), zone);
        if (i > 0) {
            EXPECT_EQ(FirstHitBelow(x - 1, 6), ground) << "where A was, step " << i;
            EXPECT_EQ(FirstHitBelow(x - 1, -6, LayerMask::All(), QueryTriggerInteraction::Collide), ground);
        }
    }
    // The same between steps, with the steps' own syncs in between.
    for (int i = 0; i < 4; ++i) {
        a->Transform().SetPosition({-6, 0.5f, 6.f - static_cast<float>(i)});
        EXPECT_EQ(FirstHitBelow(-6, 6.f - static_cast<float>(i)), a);
        Step();
        b->Transform().SetPosition({6, 0.5f, 6.f - static_cast<float>(i)});
        EXPECT_EQ(FirstHitBelow(6, 6.f - static_cast<float>(i)), b);
    }
}

TEST_F(QuerySyncTest, CollidersAndBodiesThatLeaveWhileListedAreNeitherHitNorTouched) {
    GameObject* destroyed = Box("Destroyed", {-6, 0.5f, 7}, {1, 1, 1});
    GameObject* pooled = Box("Pooled", {-3, 0.5f, 7}, {1, 1, 1});
    GameObject* stripped = Box("Stripped", {0, 0.5f, 7}, {1, 1, 1});
    GameObject* cart = BodyBox("Cart", {3, 0.5f, 7}, {1, 1, 1}, true);
    GameObject* cartless = BodyBox("Cartless", {6, 0.5f, 7}, {1, 1, 1}, true);
    ASSERT_EQ(FirstHitBelow(-6, 7), destroyed);

    // All listed as moved, then gone in four ways before any query.
    for (GameObject* object : {destroyed, pooled, stripped, cart, cartless})
        object->Transform().Translate({0, 0, -2});
    Destroy(destroyed);
    pooled->SetActive(false);
    Destroy(stripped->GetComponent<BoxCollider>());
    Destroy(cart);
    Destroy(cartless->GetComponent<Rigidbody>());
    for (float x : {-6.f, -3.f, 0.f, 3.f})
        EXPECT_EQ(FirstHitBelow(x, 5), ground) << "at x " << x;
    EXPECT_EQ(FirstHitBelow(6, 5), cartless);  // its collider stays, static now

    // Listed again and gone again inside an update, after the frame's step: freed at the end of
    // the frame, before the next step's sync reads the list (the sanitizer sees a stale entry).
    pooled->SetActive(true);
    GameObject* stage = GameObject::Create("Stage");
    stage->AddComponent<RunInUpdate>([&] {
        pooled->Transform().Translate({0, 0, -2});
        cartless->Transform().Translate({0, 0, -2});
        pooled->SetActive(false);
        Destroy(cartless);
    });
    Step(3);
    for (float x : {-3.f, 6.f})
        EXPECT_EQ(FirstHitBelow(x, 3), ground) << "at x " << x;

    // Back from the pool it is listed and found as any other.
    pooled->SetActive(true);
    pooled->Transform().SetPosition({-3, 0.5f, -6});
    EXPECT_EQ(FirstHitBelow(-3, -6), pooled);
}

TEST_F(QuerySyncTest, ChangesThatAreNoMoveStillReachTheNextQuery) {
    GameObject* crate = Box("Crate", {3, 0.5f, 3}, {1, 1, 1});
    GameObject* cart = BodyBox("Cart", {-3, 0.5f, 3}, {1, 1, 1}, true);
    ASSERT_EQ(FirstHitBelow(3, 3), crate);
    const LayerMask enemies = LayerMask::GetMask({"Enemy"});
    EXPECT_EQ(FirstHitBelow(3, 3, enemies), nullptr);

    crate->SetLayer(test::TestLayers::Enemy);
    EXPECT_EQ(FirstHitBelow(3, 3, enemies), crate);
    cart->SetLayer(test::TestLayers::Enemy);  // a collider that is part of a body
    EXPECT_EQ(FirstHitBelow(-3, 3, enemies), cart);

    crate->GetComponent<BoxCollider>()->SetIsTrigger(true);
    EXPECT_EQ(FirstHitBelow(3, 3), ground);
    crate->GetComponent<BoxCollider>()->SetIsTrigger(false);
    crate->GetComponent<BoxCollider>()->SetSize({1, 4, 1});
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({3, 20, 3}, Vector3::Down(), hit));
    EXPECT_NEAR(hit.point.y, 2.5f, 1e-4f);
    crate->GetComponent<BoxCollider>()->SetCenter({0, 1, 0});
    ASSERT_TRUE(Physics::Raycast({3, 20, 3}, Vector3::Down(), hit));
    EXPECT_NEAR(hit.point.y, 3.5f, 1e-4f);
}

TEST_F(QuerySyncTest, AKinematicBodyCarriedByAFallingOneIsFoundWhereTheFallLeftIt) {
    GameObject* crate = BodyBox("Crate", {3, 6, 3}, {1, 1, 1});
    GameObject* lamp = BodyBox("Lamp", {0, 0, 0}, {0.2f, 0.2f, 0.2f}, true);
    lamp->Transform().SetParent(&crate->Transform(), false);
    lamp->Transform().SetLocalPosition({2, 0, 0});
    ASSERT_EQ(FirstHitBelow(5, 3), lamp);
    Step(150);
    const Vector3 at = lamp->Transform().Position();
    ASSERT_LT(at.y, 1.f);  // came down with the crate
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(at + Vector3(0, 5, 0), Vector3::Down(), hit));
    EXPECT_EQ(&hit.collider->GameObject(), lamp);
    EXPECT_NEAR(hit.point.y, at.y + 0.1f, 1e-3f);
}

}  // namespace
}  // namespace eng::test
