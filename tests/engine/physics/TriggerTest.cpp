// Trigger callbacks: who hears enter and exit, exits on disable, deactivation and destruction,
// silence for disabled components, the pair rules, and changes made from inside callbacks.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "PhysicsTestScene.h"
#include "engine/physics/Physics.h"
#include "engine/physics/SphereCollider.h"
#include "tests/engine/physics/TestLayers.h"

namespace eng::test {
namespace {

using Events = std::vector<std::string>;

class TriggerTest : public PhysicsScene {
protected:
    void SetUp() override {
        PhysicsScene::SetUp();
        zone = Box("Zone", {5, 1, 5}, {2, 2, 2});
        zone->GetComponent<BoxCollider>()->SetIsTrigger(true);
        zoneRecorder = zone->AddComponent<CallbackRecorder>();
        mover = BodyBox("Mover", {0, 1, 5}, {0.5f, 0.5f, 0.5f}, true);
        moverRecorder = mover->AddComponent<CallbackRecorder>();
    }

    /// Moves the mover by its transform to x and runs a frame.
    void MoveTo(float x) {
        mover->Transform().SetPosition({x, 1, 5});
        Step();
    }

    GameObject* zone = nullptr;
    GameObject* mover = nullptr;
    CallbackRecorder* zoneRecorder = nullptr;
    CallbackRecorder* moverRecorder = nullptr;
};

TEST_F(TriggerTest, AKinematicBodyMovedThroughByItsTransformEntersAndExitsOnBothSides) {
    Step();
    EXPECT_TRUE(zoneRecorder->events.empty());
    for (float x = 0.5f; x <= 10; x += 0.5f) {
        MoveTo(x);
        if (x == 4.0f) {
            // Overlapping since x = 3.75 (zone from 4 minus half the mover).
            EXPECT_EQ(zoneRecorder->events, (Events{"enter:Mover"}));
            EXPECT_EQ(moverRecorder->events, (Events{"enter:Zone"}));
        }
    }
    EXPECT_EQ(zoneRecorder->events, (Events{"enter:Mover", "exit:Mover"}));
    EXPECT_EQ(moverRecorder->events, (Events{"enter:Zone", "exit:Zone"}));
}

TEST_F(TriggerTest, BothTheColliderObjectAndTheBodyObjectHearIt) {
    // A body on a parent with its collider on a child: both objects' components get the calls.
    GameObject* cart = GameObject::Create("Cart");
    cart->Transform().SetPosition({5, 1, -5});
    cart->AddComponent<Rigidbody>()->SetIsKinematic(true);
    auto* cartRecorder = cart->AddComponent<CallbackRecorder>();
    GameObject* bumper =
        Box("Bumper", {5, 1, -5}, {0.5f, 0.5f, 0.5f}, PhysicsLayers::Default, &cart->Transform());
    auto* bumperRecorder = bumper->AddComponent<CallbackRecorder>();
    Step();
    cart->Transform().SetPosition({5, 1, 5});
    Step();
    EXPECT_EQ(cartRecorder->events, (Events{"enter:Zone"}));
    EXPECT_EQ(bumperRecorder->events, (Events{"enter:Zone"}));
    EXPECT_EQ(zoneRecorder->events, (Events{"enter:Bumper"}));
    EXPECT_EQ(bumper->GetComponent<BoxCollider>()->Rigidbody(), cart->GetComponent<Rigidbody>());
}

enum class Removal { DisableCollider, DeactivateObject, DestroyObject };

class TriggerRemovalTest : public TriggerTest, public ::testing::WithParamInterface<Removal> {};

TEST_P(TriggerRemovalTest, RemovingTheBodyColliderInsideSendsTheExitsAtOnce) {
    MoveTo(5);
    ASSERT_EQ(zoneRecorder->events, (Events{"enter:Mover"}));
    switch (GetParam()) {
        case Removal::DisableCollider:
            mover->GetComponent<BoxCollider>()->SetEnabled(false);
            break;
        case Removal::DeactivateObject:
            mover->SetActive(false);
            break;
        case Removal::DestroyObject:
            Destroy(mover);
            break;
    }
    // Delivered inside the call, before any step.
    EXPECT_EQ(zoneRecorder->events, (Events{"enter:Mover", "exit:Mover"}));
    // The mover's own components hear it only while they are still active.
    const Events expected =
        GetParam() == Removal::DisableCollider ? Events{"enter:Zone", "exit:Zone"} : Events{"enter:Zone"};
    EXPECT_EQ(moverRecorder->events, expected);
    Step(3);
    EXPECT_EQ(zoneRecorder->events, (Events{"enter:Mover", "exit:Mover"}));
    if (GetParam() == Removal::DestroyObject) return;

    // Back on, still inside: a fresh enter.
    if (GetParam() == Removal::DisableCollider) mover->GetComponent<BoxCollider>()->SetEnabled(true);
    if (GetParam() == Removal::DeactivateObject) mover->SetActive(true);
    Step();
    EXPECT_EQ(zoneRecorder->events, (Events{"enter:Mover", "exit:Mover", "enter:Mover"}));
}

INSTANTIATE_TEST_SUITE_P(Ways, TriggerRemovalTest,
                         ::testing::Values(Removal::DisableCollider, Removal::DeactivateObject,
                                           Removal::DestroyObject));

TEST_F(TriggerTest, DisablingTheTriggerItselfTellsTheBodySide) {
    MoveTo(5);
    zone->GetComponent<BoxCollider>()->SetEnabled(false);
    EXPECT_EQ(moverRecorder->events, (Events{"enter:Zone", "exit:Zone"}));
    EXPECT_EQ(zoneRecorder->events, (Events{"enter:Mover", "exit:Mover"}));
}

TEST_F(TriggerTest, ADisabledComponentGetsNoCallbacks) {
    zoneRecorder->SetEnabled(false);
    MoveTo(5);
    EXPECT_TRUE(zoneRecorder->events.empty());
    zoneRecorder->SetEnabled(true);
    MoveTo(10);
    // It missed the enter; the exit still comes, as the component is enabled when it happens.
    EXPECT_EQ(zoneRecorder->events, (Events{"exit:Mover"}));

    MoveTo(5);
    moverRecorder->SetEnabled(false);
    mover->GetComponent<BoxCollider>()->SetEnabled(false);
    EXPECT_EQ(moverRecorder->events, (Events{"enter:Zone", "exit:Zone", "enter:Zone"}));
}

TEST_F(TriggerTest, PairsNeedABodyCollidingLayersAndDifferentBodies) {
    // Static against static: never tested.
    GameObject* crate = Box("Crate", {5, 1, 5}, {0.5f, 0.5f, 0.5f});
    auto* crateRecorder = crate->AddComponent<CallbackRecorder>();
    // A layer that does not collide with the zone's.
    World().SetLayerCollision(PhysicsLayers::Default, test::TestLayers::Enemy, false);
    GameObject* ghost = BodyBox("Ghost", {5, 1, 5}, {0.5f, 0.5f, 0.5f}, true);
    ghost->SetLayer(test::TestLayers::Enemy);
    // A trigger on the mover itself does not report the mover's own collider.
    GameObject* aura = GameObject::Create("Aura", &mover->Transform());
    aura->AddComponent<SphereCollider>()->SetIsTrigger(true);
    auto* auraRecorder = aura->AddComponent<CallbackRecorder>();
    Step(2);
    EXPECT_TRUE(crateRecorder->events.empty());
    EXPECT_TRUE(zoneRecorder->events.empty());
    EXPECT_TRUE(auraRecorder->events.empty());

    // A dynamic body falling into the zone counts.
    BodyBox("Falling", {5, 4, 5}, {0.5f, 0.5f, 0.5f});
    Step(40);
    EXPECT_EQ(zoneRecorder->events, (Events{"enter:Falling"}));

    // The aura rides on a body, so it meets the zone (trigger against trigger) and the static crate.
    MoveTo(5);
    EXPECT_THAT(auraRecorder->events,
                ::testing::UnorderedElementsAre("enter:Zone", "enter:Crate", "enter:Falling"));
}

TEST_F(TriggerTest, LayerAndMatrixChangesTakeEffectWithoutMotion) {
    mover->SetLayer(test::TestLayers::Enemy);
    World().SetLayerCollision(PhysicsLayers::Default, test::TestLayers::Enemy, false);
    MoveTo(5);
    EXPECT_TRUE(zoneRecorder->events.empty());
    World().SetLayerCollision(PhysicsLayers::Default, test::TestLayers::Enemy, true);
    Step();
    EXPECT_EQ(zoneRecorder->events, (Events{"enter:Mover"}));
    // Still inside, moved to a layer that the zone's layer ignores.
    World().SetLayerCollision(PhysicsLayers::Default, test::TestLayers::Player, false);
    mover->SetLayer(test::TestLayers::Player);
    Step();
    EXPECT_EQ(zoneRecorder->events, (Events{"enter:Mover", "exit:Mover"}));
}

// Changes the scene from inside its callbacks.
class Meddler : public Component {
public:
    void OnTriggerEnter(Collider& other) override {
        if (destroyOther) Destroy(&other.GameObject());
        if (spawn) {
            eng::GameObject* extra = eng::GameObject::Create("Spawned");
            extra->Transform().SetPosition(Transform().Position());
            extra->AddComponent<Rigidbody>()->SetIsKinematic(true);
            extra->AddComponent<SphereCollider>();
            spawn = false;
        }
        if (disableSelf) GameObject().SetActive(false);
        ++enters;
    }
    void OnTriggerExit(Collider&) override { ++exits; }
    bool destroyOther = false;
    bool spawn = false;
    bool disableSelf = false;
    int enters = 0;
    int exits = 0;
};

TEST_F(TriggerTest, CallbacksMayCreateAndDestroyCollidersAndBodies) {
    Events moverEvents;
    moverRecorder->SetEnabled(false);
    mover->AddComponent<CallbackRecorder>(&moverEvents);
    auto* meddler = zone->AddComponent<Meddler>();
    meddler->destroyOther = true;
    meddler->spawn = true;
    MoveTo(5);
    // The mover died inside the zone's enter: the zone heard its exit, the mover nothing more.
    EXPECT_EQ(zoneRecorder->events, (Events{"enter:Mover", "exit:Mover"}));
    EXPECT_TRUE(moverEvents.empty());
    EXPECT_EQ(meddler->exits, 1);
    Step();
    // The body spawned inside the callback is in the zone at the next step, and is destroyed in turn.
    EXPECT_EQ(zoneRecorder->events, (Events{"enter:Mover", "exit:Mover", "enter:Spawned", "exit:Spawned"}));
    Step(3);
}

TEST_F(TriggerTest, ASideThatMissedTheEnterGetsNoExit) {
    auto* meddler = zone->AddComponent<Meddler>();
    meddler->disableSelf = true;
    MoveTo(5);
    // The zone's side is told first (the older collider). The pair ended before the mover's side
    // was told, so the mover hears neither the enter nor an unmatched exit.
    EXPECT_TRUE(moverRecorder->events.empty());
    EXPECT_EQ(zoneRecorder->events, (Events{"enter:Mover"}));
    EXPECT_EQ(meddler->enters, 1);
    Step(2);
    zone->SetActive(true);
    Step();
    EXPECT_EQ(meddler->enters, 2);
}

TEST_F(TriggerTest, ReplacingTheSceneSendsNoExits) {
    MoveTo(5);
    engine.ReplaceSceneAtEndOfFrame("Next", [](Scene&) {
        GameObject* floor = GameObject::Create("Floor");
        floor->AddComponent<BoxCollider>()->SetSize({4, 1, 4});
    });
    engine.StepFrame(kStep);
    EXPECT_EQ(World().ColliderCount(), 1);
    EXPECT_TRUE(Physics::Raycast({0, 5, 0}, Vector3::Down()));
    Step(2);
}

}  // namespace
}  // namespace eng::test
