/*
 * Checks how a trigger zone changes the target priority of a linked actor as other actors enter
 * and leave it. SetUp builds the zone and its hostage from JSON, and the tests then place box
 * bodies with Body and run frames with Step, so that physics can report the overlaps before
 * anything is read. The zone's count and the hostage's priority are checked side by side. TearDown
 * empties the scene while the engine member is still alive.
 */
#include <gtest/gtest.h>

#include "BuildFromJson.h"
#include "engine/core/Transform.h"
#include "game/actors/Actor.h"
#include "game/actors/DamageReceiverPriorityChanger.h"

namespace game {
namespace {

// A hostage (the receiver) guarded inside a zone: each non-player actor in it raises the
// hostage's priority by the authored curve (here: priority = count).
class PriorityZoneTest : public ::testing::Test {
protected:
    // The zone box is 6 by 2 by 6 around the origin, so it reaches 3 units out along x and z. The
    // hostage at x = 20 is well outside: it is linked by reference and doesn't need to stand in
    // the zone.
    void SetUp() override {
        testing::RegisterTypesForTests();
        testing::UsePhysicsLayerNames(assets);
        eng::GameObject* root = testing::BuildFromJson(
            assets,
            {{"name", "Zone"},
             {"components",
              {{{"type", "BoxCollider"}, {"isTrigger", true}, {"size", {6, 2, 6}}},
               {{"type", "Rigidbody"}, {"isKinematic", true}},
               {{"type", "DamageReceiverPriorityChanger"},
                {"_damageReceiver", "ref:Hostage"},
                {"_priorityCurve", {{"keys", {{0, 0, 1, 1}, {4, 4, 1, 1}}}}}}}},
             {"children",
              {{{"name", "Hostage"},
                {"position", {20, 0, 0}},
                {"components", {{{"type", "ActorStats"}, {"_healthPoints", 5}}, {{"type", "Actor"}}}}}}}});
        ASSERT_NE(root, nullptr);
        zone = root->GetComponent<DamageReceiverPriorityChanger>();
        hostage = root->Find("Hostage")->GetComponent<Actor>();
        ASSERT_NE(hostage, nullptr);
        ASSERT_NE(zone, nullptr);
    }
    void TearDown() override { engine.ActiveScene().DestroyAll(); }

    // The bodies are kinematic, so gravity doesn't pull them out of the zone during the steps. A
    // null role leaves out the actor component and gives a bare collider with a rigidbody.
    eng::GameObject* Body(const char* name, const char* layer, const char* role, eng::Vector3 at) {
        nlohmann::json components = {{{"type", "BoxCollider"}, {"size", {0.6, 1.8, 0.6}}},
                                     {{"type", "Rigidbody"}, {"isKinematic", true}}};
        if (role) components.push_back({{"type", role}});
        return testing::BuildFromJson(
            assets,
            {{"name", name}, {"layer", layer}, {"position", {at.x, at.y, at.z}}, {"components", components}});
    }
    void Step(int frames) {
        for (int i = 0; i < frames; ++i)
            engine.StepFrame(0.02f);
    }

    eng::Engine engine;
    eng::AssetDatabase assets;
    Actor* hostage = nullptr;
    DamageReceiverPriorityChanger* zone = nullptr;
};

TEST_F(PriorityZoneTest, CountsNonPlayerActorsAndIgnoresThePlayer) {
    ASSERT_EQ(hostage->GetTargetPriority(), 1);
    Body("GuardA", "Enemy", "Actor", {1, 0, 0});
    eng::GameObject* guardB = Body("GuardB", "Enemy", "Actor", {-1, 0, 1});
    Step(3);
    EXPECT_EQ(zone->EnemiesCount(), 2);
    // The curve at a count of two gives 2. It takes the place of the starting priority of 1 and
    // isn't added to it, which would make 3.
    EXPECT_EQ(hostage->GetTargetPriority(), 2);

    eng::GameObject* soldier = Body("Soldier", "Player", "Player", {0, 0, -1});
    Step(3);
    EXPECT_EQ(zone->EnemiesCount(), 2) << "the player entering changes nothing";
    EXPECT_EQ(hostage->GetTargetPriority(), 2);

    // Far beyond the zone's reach of 3, so only GuardA is left and the curve gives 1.
    guardB->Transform().SetPosition({15, 0, 15});
    Step(3);
    EXPECT_EQ(hostage->GetTargetPriority(), 1);
    (void)soldier;
}

TEST_F(PriorityZoneTest, ADeadReceiverKeepsItsPriority) {
    // 100 damage against 5 health kills the hostage before the guard appears; the order matters,
    // since the zone must meet a receiver already dead.
    hostage->MakeDamage(100);
    Body("Guard", "Enemy", "Actor", {1, 0, 0});
    Step(3);
    EXPECT_EQ(zone->EnemiesCount(), 0);
    EXPECT_EQ(hostage->GetTargetPriority(), 1);
}

}  // namespace
}  // namespace game
