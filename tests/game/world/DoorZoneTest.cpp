// Doors and interact zones: one touch bursts a door after its break time of
// game time, the player is held by the closed door until it bursts, the
// zone's presence and wasteless table, and the key zone that charges only the
// player and only once.
#include <gtest/gtest.h>

#include "PropsFixture.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshPath.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Rigidbody.h"
#include "game/actors/Player.h"
#include "game/core/GameLayers.h"
#include "game/core/GameParams.h"
#include "game/world/breakables/BreakableLevelObject.h"
#include "game/world/doors/Door.h"
#include "game/world/doors/InteractZone.h"
#include "game/world/visuals/PhysicalDoorVisualVariant.h"
#include "game/world/visuals/VisualPresetLoader.h"

namespace game::test {
namespace {

// Adds to the props fixture a body that sets off triggers without being the player, so that the
// tests can tell "something entered" from "the player entered".
class DoorZoneTest : public PropsTest {
protected:
    // Something that walks into triggers but is not the player (an enemy's body).
    eng::GameObject* MakeStranger(const eng::Vector3& position) {
        eng::GameObject* stranger = eng::GameObject::Create("Stranger");
        stranger->SetLayer(GameLayers::Enemy);
        stranger->Transform().SetPosition(position);
        auto* capsule = stranger->AddComponent<eng::CapsuleCollider>();
        capsule->SetRadius(0.35f);
        capsule->SetHeight(1.8f);
        // Half of the 1.8 height, which puts the capsule's bottom at the object's position, so a
        // stranger placed at Y 0 stands on the ground.
        capsule->SetCenter({0, 0.9f, 0});
        // Triggers notice only colliders that move with a body. It is kinematic because the tests
        // move the stranger by setting its position.
        stranger->AddComponent<eng::Rigidbody>()->SetIsKinematic(true);
        return stranger;
    }
};

// The touch starts a timer that keeps running after the player has gone. The door must still be
// closed after a further 0.4 s and open after 0.55 s, so the two checks enclose its break time.
TEST_F(DoorZoneTest, ADoorTouchedForOneFrameBurstsAfterItsBreakTimeOfGameTime) {
    BuildProps({PropEntry("door", 0, 0)});
    Door* door = Placed<Door>();
    ASSERT_NE(door, nullptr);
    eng::GameObject* player = MakePlayer({0, 0, -5});
    Step(2);
    player->Transform().SetPosition({0, 0, -1});  // into the touch area
    Step(1);
    player->Transform().SetPosition({0, 0, -6});  // and straight out again
    Step(1);
    // The touch must have registered during the single frame inside; otherwise the later checks
    // would be about a door that nobody touched.
    ASSERT_TRUE(door->IsInteracted().Value());
    EXPECT_FALSE(door->IsComplete().Value());
    Advance(0.4f);
    EXPECT_FALSE(door->IsComplete().Value());
    Advance(0.15f);
    EXPECT_TRUE(door->IsComplete().Value()) << "one touch is enough";
}

TEST_F(DoorZoneTest, ABurstingDoorAsksForSlowMotionOnlyWhenThePlayersSettingAllowsIt) {
    StartSession();
    // Both settings run through the same steps on a fresh door. The point of interest must be
    // raised either way, and only the slow motion alert may depend on the setting.
    for (const bool slowMotionSetting : {true, false}) {
        model->SetBoolParam(GameParams::SlowMotionEnabled, slowMotionSetting);
        BuildProps({PropEntry("door", 0, 0)});
        Door* door = Placed<Door>();
        ASSERT_NE(door, nullptr);
        int pointsOfInterest = 0;
        std::vector<Actor*> alerts;
        eng::SubscriptionGroup group;
        door->OnTriggerAsObservable()
            .Subscribe([&](IPointOfInterest* const&) { ++pointsOfInterest; })
            .AddTo(group);
        manager->OnSlowMoAlertAsObservable()
            .Subscribe([&](Actor* const& a) { alerts.push_back(a); })
            .AddTo(group);
        eng::Collider* body = Soldier()->GameObject().GetComponent<eng::Collider>();
        ASSERT_NE(body, nullptr);
        // Starts the break directly with the soldier's own collider, so no walking or trigger
        // timing comes into this test.
        door->StartInteract(*body);
        Advance(0.6f);
        ASSERT_TRUE(door->IsComplete().Value());
        EXPECT_EQ(pointsOfInterest, 1) << "the enemies hear it either way";
        if (slowMotionSetting) {
            EXPECT_EQ(alerts, std::vector<Actor*>{nullptr}) << "one alert, with no actor as its source";
        } else {
            EXPECT_TRUE(alerts.empty()) << "the setting is off";
        }
        chunk->Cleanup();
        eng::Destroy(&chunk->GameObject());
        Step(1);
    }
}

// The door stops the body but not the path. The soldier can be sent through a closed door and
// simply waits against it until it bursts, with no new mesh needed afterwards.
TEST_F(DoorZoneTest, AClosedDoorHoldsTheSoldierUntilItBurstsAndThePathThroughItStaysWhole) {
    BuildProps({PropEntry("door", 0, 0)});
    Door* door = Placed<Door>();
    ASSERT_NE(door, nullptr);
    eng::GameObject* soldier = MakePlayer({0, 0, -4});
    auto* agent = soldier->AddComponent<eng::NavMeshAgent>();
    agent->SetRadius(0.35f);
    Step(2);
    // The navigation mesh is not cut by the door: a path leads straight through it.
    eng::NavMeshPath path;
    ASSERT_TRUE(eng::NavMesh::CalculatePath({0, 0, -4}, {0, 0, 4}, eng::NavMesh::AllAreas, path));
    EXPECT_EQ(path.status, eng::NavMeshPathStatus::Complete);
    // Walk forward every frame as the path follower does.
    float closedZ = -100;
    // Each frame asks for 0.1, which is 6 units per second. Sixty frames would carry him from Z -4
    // to Z 2 if nothing were in the way, so the check on closedZ shows that the door really held
    // him.
    for (int frame = 0; frame < 60 && !door->IsComplete().Value(); ++frame) {
        agent->Move({0, 0, 6.f / 60.f});
        Step(1);
        // Overwritten each frame until the burst ends the loop, so it holds where he stood when
        // the door gave way.
        closedZ = soldier->Transform().Position().z;
    }
    ASSERT_TRUE(door->IsComplete().Value());
    EXPECT_LT(closedZ, -0.3f) << "the closed door stopped him in front of it";
    for (int frame = 0; frame < 60; ++frame) {
        agent->Move({0, 0, 6.f / 60.f});
        Step(1);
    }
    EXPECT_GT(soldier->Transform().Position().z, 2.0f) << "the burst door lets him through";
}

TEST_F(DoorZoneTest, ABurstDoorHitsTheReceiversCollectedBehindItButNeverThePlayer) {
    BuildProps({PropEntry("door", 0, 0), PropEntry("crate", 0, 2.5f)});
    Door* door = Placed<Door>();
    auto* crate = Placed<BreakableLevelObject>();
    ASSERT_TRUE(door && crate);
    // Receivers that move (enemies) carry a body; triggers only see colliders that move with one.
    crate->GameObject().AddComponent<eng::Rigidbody>()->SetIsKinematic(true);
    eng::GameObject* player = MakePlayer({0, 0, -5});
    Step(3);
    // The door collects receivers through its trigger before it bursts. The crate must already be
    // listed here, or the burst would have nothing to hit.
    ASSERT_EQ(door->Colliders().size(), 1u) << "the crate stands in the area behind the door";
    player->Transform().SetPosition({0, 0, -1});
    Advance(0.7f);
    ASSERT_TRUE(door->IsComplete().Value());
    EXPECT_TRUE(crate->IsBroken().Value()) << "5 damage breaks a crate of 3";
    // The visible door is created by a preset loader below it, so the variant is reached through
    // the loader. The cast gives null if another kind of visual was loaded, which the next line
    // catches.
    auto* look = dynamic_cast<PhysicalDoorVisualVariant*>(
        door->GameObject().GetComponentsInChildren<VisualPresetLoader>().front()->CurrentVisual());
    ASSERT_NE(look, nullptr);
    // The boards are kinematic no longer, so physics now moves them.
    EXPECT_FALSE(look->Parts().Parts().front()->IsKinematic()) << "the boards fly";
    EXPECT_EQ(look->Parts().HideSequenceCount(), look->Parts().Parts().size());
}

struct ZoneCase {
    const char* name;
    bool requiresPresence;
    bool wasteless;
    float expectedAfterAway;  ///< Seconds of progress left 1 s after leaving at 1 s of 2.
    bool completes;           ///< Still completes without coming back.
};

TEST_F(DoorZoneTest, TheZoneTableOfPresenceAndWasteless) {
    // Each row spends 1 s inside and about 1 s outside a zone that needs 2 s. Without presence it
    // fills on to 2, with presence it drains back to 0, and wasteless holds it at 1.
    const ZoneCase cases[] = {
        {"one entry fills it", false, false, 2.0f, true},
        {"presence, draining", true, false, 0.0f, false},
        {"presence, wasteless", true, true, 1.0f, false},
    };
    for (const ZoneCase& c : cases) {
        SCOPED_TRACE(c.name);
        BuildProps({PropEntry("repairzone", 0, 0)}, 2);
        InteractZone* zone = Placed<InteractZone>();
        ASSERT_NE(zone, nullptr);
        // The authored zone fills without presence; the table sets the two switches directly.
        struct Switches : eng::Fields {
            bool presence, wasteless;
            // Reflect passes each field's name and address to this visitor. The two names that
            // match are written through the pointer as bool, so the zone's fields must keep both
            // these names and that type.
            void Visit(const char* name, void* value, const eng::FieldType&) override {
                if (std::string(name) == "_requiresPresence") *static_cast<bool*>(value) = presence;
                if (std::string(name) == "_wasteless") *static_cast<bool*>(value) = wasteless;
            }
        } set;
        set.presence = c.requiresPresence;
        set.wasteless = c.wasteless;
        zone->Reflect(set);
        eng::GameObject* player = MakePlayer({0, 0, -5});
        Step(2);
        player->Transform().SetPosition({0, 0, 0});
        Advance(1.0f);
        EXPECT_NEAR(zone->TimeElapsed(), 1.0f, 0.05f);
        // One second giving half the progress is what fixes the zone's full time at 2 s.
        EXPECT_NEAR(zone->ProgressPercent().Value(), 0.5f, 0.03f);
        player->Transform().SetPosition({0, 0, -5});
        // Slightly more than 1 s, so that the first row gets past its 2 s and the draining row
        // reaches 0 in spite of frame rounding.
        Advance(1.1f);
        // The first row may run a little past its full time, to about 2.1, so the value is capped
        // at 2 before it is compared.
        EXPECT_NEAR(std::min(zone->TimeElapsed(), 2.0f), c.expectedAfterAway, 0.1f);
        EXPECT_EQ(zone->IsComplete().Value(), c.completes);
        if (!c.completes) {
            player->Transform().SetPosition({0, 0, 0});
            // Enough for the worst case, the drained zone, which needs its full 2 s again.
            Advance(2.1f);
            EXPECT_TRUE(zone->IsComplete().Value()) << "coming back finishes it";
        }
        // The zone is a goal of its chunk, so completing it must also bring the counter to 0 and
        // complete the chunk.
        EXPECT_EQ(chunk->GoalsLeft().Value(), 0);
        EXPECT_TRUE(chunk->GoalsIsComplete().Value());
        chunk->Cleanup();
        eng::Destroy(&chunk->GameObject());
        // Each row makes its own player. One left standing in the zone would fill the next row's
        // zone as well.
        eng::Destroy(player);
        Step(1);
    }
}

// The stranger goes in first and stays, so the key taken later can be put down to the player's
// entry alone. The count goes 3, 3, 2 and then stays at 2 when the player leaves and returns.
TEST_F(DoorZoneTest, TheKeyZoneChargesThePlayerOnceAndAStrangerNothing) {
    model->SetIntParam(GameParams::KeysCount, 3);
    BuildProps({PropEntry("keyzone", 0, 0)}, 5);
    InteractZone* zone = Placed<InteractZone>();
    ASSERT_NE(zone, nullptr);
    eng::GameObject* stranger = MakeStranger({0, 0, -5});
    eng::GameObject* player = MakePlayer({0, 0, 5});
    Step(2);
    stranger->Transform().SetPosition({0, 0, 0});
    Step(2);
    EXPECT_EQ(model->GetIntParam(GameParams::KeysCount).Value(), 3) << "a stranger pays nothing";
    EXPECT_FALSE(zone->IsInteracted().Value());
    player->Transform().SetPosition({0.5f, 0, 0});
    Step(2);
    EXPECT_EQ(model->GetIntParam(GameParams::KeysCount).Value(), 2);
    player->Transform().SetPosition({0, 0, 5});
    Step(2);
    player->Transform().SetPosition({0, 0, 0});
    Step(2);
    EXPECT_EQ(model->GetIntParam(GameParams::KeysCount).Value(), 2) << "the second entry is free";
    // Paying does not complete the zone by itself in this test; the player is given another 1.1 s
    // inside for it to fill.
    Advance(1.1f);
    EXPECT_TRUE(zone->IsComplete().Value());
}

// The test gives the player no keys and relies on the fixture's starting count being too low for
// the zone.
TEST_F(DoorZoneTest, AKeyZoneIgnoresAPlayerWithoutEnoughKeys) {
    BuildProps({PropEntry("keyzone", 0, 0)}, 5);
    InteractZone* zone = Placed<InteractZone>();
    eng::GameObject* player = MakePlayer({0, 0, -5});
    Step(2);
    player->Transform().SetPosition({0, 0, 0});
    // Longer than the 1.1 s that is enough once the key is paid, so a zone that wrongly started
    // would have completed by now.
    Advance(1.5f);
    EXPECT_FALSE(zone->IsInteracted().Value());
    EXPECT_FALSE(zone->WasKeysSpent());
    EXPECT_FALSE(zone->IsComplete().Value());
}

}  // namespace
}  // namespace game::test
