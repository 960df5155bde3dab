// Things that move actors instead of letting them walk: the transporter and
// its end points, the rope laid along a curve, the drop ship the soldier waits
// in and falls from, and the carrier that flies him between chunks.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PropsFixture.h"
#include "engine/core/Log.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/HingeJoint.h"
#include "engine/physics/Rigidbody.h"
#include "engine/spline/Spline.h"
#include "game/actors/Player.h"
#include "game/world/SimpleLevelObject.h"
#include "game/world/carriers/CarrierBase.h"
#include "game/world/carriers/DropShip.h"
#include "game/world/carriers/RidePath.h"
#include "game/world/carriers/Rope.h"
#include "game/world/carriers/RopeSegment.h"
#include "game/world/carriers/Transporter.h"
#include "game/world/carriers/TransporterPoint.h"
#include "tests/support/SetField.h"

using eng::test::SetField;

namespace game::test {
namespace {

// Starts rides, falls and flights, advances time by known amounts, and checks where the actor is
// and which moving state he has before, during and after. The walkway tests share one shipped prop
// and two pad positions that have to agree with each other, and the drop ship tests run in a
// started session with the shipped configuration. Several tests cut a trip short by sending the
// rider or the carrier back to the pool, then rent the same object again to show that no old
// motion goes on. Time is counted in simulated seconds, so the waits must match the authored
// durations.
constexpr float kTrip = 1.6f;  // the shipped walkway's trip time

class CarriersTest : public PropsTest {
protected:
    /// The shipped walkway placed with its start pad at (0, 0, -4) and its end pad 8 m ahead.
    Transporter* BuildWalkway() {
        // Placing the prop at z = -4 is what puts its pads where StartPad and EndPad say; move one
        // and the others must follow.
        BuildProps({PropEntry("transporter", 0, -4)});
        auto* object = Placed<SimpleLevelObject>();
        return object ? object->GameObject().GetComponent<Transporter>() : nullptr;
    }
    /// A bare actor standing at position (no agent, no stats).
    Actor* MakeActor(const eng::Vector3& position) {
        // It has no collider, so the pads do not notice it and a test has to call Transport
        // itself.
        eng::GameObject* object = eng::GameObject::Create("Walker");
        object->Transform().SetPosition(position);
        return object->AddComponent<Actor>();
    }
    /// An actor that physics sees: a capsule on a kinematic body, to walk into triggers.
    Actor* MakeWalkingActor(const eng::Vector3& position) {
        Actor* actor = MakeActor(position);
        // A kinematic body takes part in triggers but is not moved by gravity, which leaves the
        // test and the ride as the things that move it.
        actor->GameObject().AddComponent<eng::Rigidbody>()->SetIsKinematic(true);
        actor->GameObject().AddComponent<eng::CapsuleCollider>();
        return actor;
    }
};

eng::Vector3 StartPad() {
    return {0, 0, -4};
}
eng::Vector3 EndPad() {
    return {0, 0, 4};
}

TEST_F(CarriersTest, WhichWayAWalkwayCarriesDependsOnItsDirectionAndTheEndEntered) {
    struct Case {
        Directions direction;
        bool enterAtStart;
        bool carried;
    };
    // Forward carries from the start pad, Back from the end pad and Both from either. The two
    // refused entries are listed too, and those actors must stay where they stand.
    const Case cases[] = {
        {Directions::Forward, true, true}, {Directions::Forward, false, false},
        {Directions::Back, true, false},   {Directions::Back, false, true},
        {Directions::Both, true, true},    {Directions::Both, false, true},
    };
    Transporter* walkway = BuildWalkway();
    ASSERT_NE(walkway, nullptr);
    ASSERT_NE(walkway->StartTransporterPoint(), nullptr);
    ASSERT_NE(walkway->EndTransporterPoint(), nullptr);
    EXPECT_EQ(walkway->StartTransporterPoint()->Owner(), walkway);
    EXPECT_EQ(walkway->EndTransporterPoint()->Owner(), walkway);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(static_cast<int>(c.direction)) +
                     (c.enterAtStart ? " at start" : " at end"));
        // Changed on the same walkway between rides, so the direction has to be read when a ride
        // is asked for.
        SetField(*walkway, "_direction", c.direction);
        const eng::Vector3 from = c.enterAtStart ? StartPad() : EndPad();
        const eng::Vector3 to = c.enterAtStart ? EndPad() : StartPad();
        // A new actor for each case keeps one case's position and state out of the next.
        Actor* actor = MakeActor(from);
        walkway->Transport(
            *actor, c.enterAtStart ? *walkway->StartTransporterPoint() : *walkway->EndTransporterPoint());
        // Checked before time advances: the state changes inside Transport, and a refused actor
        // stays idle.
        EXPECT_EQ(actor->MovingState().Value(), c.carried ? MovingStates::Transporting : MovingStates::Idle);
        Advance(kTrip * 0.5f);
        if (c.carried) {
            const float z = actor->Transform().Position().z;
            // The pads are at -4 and 4, so a rider halfway through the trip must be at least half
            // a metre clear of both, whichever way he goes.
            EXPECT_GT(z, -3.5f);
            EXPECT_LT(z, 3.5f) << "half way there after half the trip";
        }
        // The extra 0.1 s covers rounding to whole frames at the end of the trip.
        Advance(kTrip * 0.5f + 0.1f);
        EXPECT_EQ(actor->MovingState().Value(), MovingStates::Idle);
        EXPECT_NEAR(eng::Vector3::Distance(actor->Transform().Position(), c.carried ? to : from), 0, 1e-3f);
        EXPECT_EQ(walkway->RidesInProgress(), 0);
        eng::Destroy(&actor->GameObject());
    }
}

TEST_F(CarriersTest, AnActorWalkingOntoAPadRidesAndIsNotSentBackByTheFarPad) {
    Transporter* walkway = BuildWalkway();
    ASSERT_NE(walkway, nullptr);
    SetField(*walkway, "_direction", Directions::Both);
    // He starts 2 m short of the pad, so that moving onto it is a real entry into the trigger.
    Actor* actor = MakeWalkingActor({0, 0, -6});
    Step(2);
    actor->Transform().SetPosition(StartPad());  // steps onto the start pad
    Step(2);
    EXPECT_EQ(actor->MovingState().Value(), MovingStates::Transporting);
    Advance(kTrip + 0.2f);
    EXPECT_EQ(actor->MovingState().Value(), MovingStates::Idle);
    // With both directions open, the far pad would send him back if it took his arrival for a new
    // entry. The further half second below makes sure that this does not happen late either.
    EXPECT_NEAR(actor->Transform().Position().z, EndPad().z, 1e-3f)
        << "arriving inside the far pad is ignored";
    Advance(0.5f);
    EXPECT_NEAR(actor->Transform().Position().z, EndPad().z, 1e-3f);

    // A two-way walkway takes him back once he leaves the far pad and steps on it again.
    actor->Transform().SetPosition({0, 0, 6.5f});
    // The two frames off the pad let physics see him leave; without that, returning would not be a
    // new entry.
    Step(2);
    actor->Transform().SetPosition(EndPad());
    Step(2);
    EXPECT_EQ(actor->MovingState().Value(), MovingStates::Transporting);
    Advance(kTrip + 0.2f);
    EXPECT_NEAR(actor->Transform().Position().z, StartPad().z, 1e-3f);
}

TEST_F(CarriersTest, AnActorReturnedMidTripStaysWhereTheNextRenterPutsIt) {
    StartSession();
    Transporter* walkway = BuildWalkway();
    ASSERT_NE(walkway, nullptr);
    Player* soldier = Soldier();
    ASSERT_NE(soldier, nullptr);
    // At the main menu he is a child of the drop ship. He is detached with his world pose kept, so
    // that the ship cannot move him during the ride.
    soldier->Transform().SetParent(nullptr, true);
    soldier->Transform().SetPosition(StartPad());
    walkway->Transport(*soldier, *walkway->StartTransporterPoint());
    // That is 0.64 s into a trip of 1.6 s, so a ride that was not stopped would still have 0.96 s
    // to drag him along.
    Advance(kTrip * 0.4f);
    ASSERT_EQ(soldier->MovingState().Value(), MovingStates::Transporting);

    manager->ReturnPlayerToPool();
    // The ride has to be gone as soon as the rider is returned, with no frame in between.
    EXPECT_EQ(walkway->RidesInProgress(), 0) << "the ride ends with the rider's life";
    manager->CreatePlayer();
    Player* again = Soldier();
    ASSERT_EQ(again, soldier) << "the pool hands out the same soldier";
    const eng::Vector3 placed{3, 0, -8};
    again->Transform().SetPosition(placed);
    // A full trip time is more than the old ride had left, so a leftover motion would show.
    Advance(kTrip);
    EXPECT_NEAR(eng::Vector3::Distance(again->Transform().Position(), placed), 0, 1e-4f)
        << "no old trip drags him to the far pad";
    EXPECT_EQ(again->MovingState().Value(), MovingStates::Idle);
    ASSERT_NE(again->NavMeshAgent(), nullptr);
    EXPECT_TRUE(again->NavMeshAgent()->Enabled()) << "he stands on his own again";
}

TEST_F(CarriersTest, AWalkwayReturnedMidTripLeavesItsRiderAndCarriesAgainAfterTheNextRent) {
    Transporter* walkway = BuildWalkway();
    ASSERT_NE(walkway, nullptr);
    Actor* actor = MakeActor(StartPad());
    walkway->Transport(*actor, *walkway->StartTransporterPoint());
    Advance(kTrip * 0.5f);
    const eng::Vector3 halfWay = actor->Transform().Position();
    // Makes sure that the ride had really moved him; otherwise staying at the halfway point would
    // say nothing.
    ASSERT_GT(halfWay.z, StartPad().z + 0.5f);

    // The walkway goes back to the pool before the chunk object is destroyed, and its rider is let
    // go where he is.
    chunk->Cleanup();
    eng::Destroy(&chunk->GameObject());
    Advance(kTrip);
    EXPECT_NEAR(eng::Vector3::Distance(actor->Transform().Position(), halfWay), 0, 1e-4f);
    EXPECT_EQ(actor->MovingState().Value(), MovingStates::Idle);

    Transporter* again = BuildWalkway();
    ASSERT_EQ(again, walkway) << "the pool hands out the same walkway";
    EXPECT_EQ(again->RidesInProgress(), 0);
    // The pads must know their walkway again after the new rent, or stepping on them would lead
    // nowhere.
    EXPECT_EQ(again->StartTransporterPoint()->Owner(), again);
    actor->Transform().SetPosition(StartPad());
    again->Transport(*actor, *again->StartTransporterPoint());
    Advance(kTrip + 0.1f);
    EXPECT_NEAR(actor->Transform().Position().z, EndPad().z, 1e-3f);
}

TEST_F(CarriersTest, ACarriedSoldierGoesOnFromThePathPointNearestWhereHeIsSetDown) {
    struct Case {
        const char* name;
        std::vector<float> pointsZ;
        float setDownZ;
        std::vector<float> left;
    };
    // Points before the nearest one are dropped. In the first row z = 4 lies equally far from 3
    // and 5, and the earlier point is kept. In the second the first point is the nearest, so
    // nothing goes; in the third the last one is.
    const Case cases[] = {
        {"points ridden past are dropped", {-5, -3, -1, 1, 3, 5, 7}, 4, {3, 5, 7}},
        {"set down before the path: nothing dropped", {1, 2, 3}, -2, {1, 2, 3}},
        {"set down at the end: only the last is left", {1, 2, 3}, 9, {3}},
        {"no path", {}, 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        eng::ObservableList<eng::Vector3> points;
        for (float z : c.pointsZ)
            points.Add({0, 0, z});
        DropPointsBehind(points, {0, 0, c.setDownZ});
        std::vector<float> left;
        for (const eng::Vector3& p : points)
            left.push_back(p.z);
        EXPECT_EQ(left, c.left);
    }
}

TEST_F(CarriersTest, ARopeLaysItsLinksAlongItsCurveEachHingedToTheOneAbove) {
    eng::GameObject* holder = eng::GameObject::Create("Rope");
    // The rope lays its links when its object becomes active, so its fields have to be filled in
    // before that.
    holder->SetActive(false);
    auto* anchor = holder->AddComponent<eng::Rigidbody>();
    // The kinematic anchor holds the top of the rope in place while the links hang from it.
    anchor->SetIsKinematic(true);
    eng::GameObject* curveObject = eng::GameObject::Create("Curve");
    curveObject->Transform().SetParent(&holder->Transform());
    auto* spline = curveObject->AddComponent<eng::Spline>();
    spline->SetPoints({{0, 3, 0}, {2, 3, 0}});
    auto* rope = holder->AddComponent<Rope>();
    eng::GameObject* segmentTemplate = assets->GetTemplate("templates/world/carriers/RopeSegment");
    ASSERT_NE(segmentTemplate, nullptr);
    SetField(*rope, "_segmentPrototype",
             eng::AssetRef<eng::GameObject>("templates/world/carriers/RopeSegment", segmentTemplate));
    // Ten links of 0.1 m take up the first metre of a 2 m curve, so link 3 belongs at x = 0.3. The
    // links follow their own length and are not stretched over the whole curve.
    SetField(*rope, "_segmentLength", 0.1f);
    SetField(*rope, "_segmentsCount", 10);
    SetField(*rope, "_rigid", eng::Ref<eng::Rigidbody>(anchor));
    SetField(*rope, "_dropCurve", eng::Ref<eng::GameObject>(curveObject));
    holder->SetActive(true);

    ASSERT_EQ(rope->Segments().size(), 10u);
    for (size_t i = 0; i < rope->Segments().size(); ++i) {
        SCOPED_TRACE(i);
        RopeSegment* segment = rope->Segments()[i].Get();
        ASSERT_NE(segment, nullptr);
        EXPECT_EQ(segment->Transform().Parent(), &holder->Transform());
        EXPECT_NEAR(eng::Vector3::Distance(segment->Transform().Position(), {0.1f * i, 3, 0}), 0, 1e-4f);
        EXPECT_NEAR(eng::Vector3::Dot(segment->Transform().Forward(), eng::Vector3::Right()), 1, 1e-4f)
            << "facing along the curve";
        // The first link hangs from the anchor and later ones from the link before them, for
        // example link 3 from link 2.
        eng::Rigidbody* upper = i == 0 ? anchor : rope->Segments()[i - 1]->Rigid();
        ASSERT_NE(segment->Hinge(), nullptr);
        EXPECT_EQ(segment->Hinge()->ConnectedBody(), upper);
    }

    // Hung from one end, the links swing down; the rope still holds together.
    Advance(1.5f);
    RopeSegment* last = rope->Segments().back().Get();
    // The links were laid level at y = 3, so half a metre of drop shows that the joints let them
    // swing.
    EXPECT_LT(last->Transform().Position().y, 2.5f) << "the free end fell";
    for (size_t i = 1; i < rope->Segments().size(); ++i) {
        const float gap = eng::Vector3::Distance(rope->Segments()[i]->Transform().Position(),
                                                 rope->Segments()[i - 1]->Transform().Position());
        // Twice the spacing they were laid with: room for the solver's give, but not for a link
        // that came loose.
        EXPECT_LT(gap, 0.2f) << "link " << i << " stays hinged to the one above";
    }
}

TEST_F(CarriersTest, ARopeWithNoLinksOrNoSegmentTemplateLaysNothingAndSaysWhy) {
    eng::LogCapture capture;
    // Counts of 0 and -3 ask for no links, while 4 asks for links that cannot be made without a
    // template. All three ropes end up empty.
    for (int count : {0, -3, 4}) {
        SCOPED_TRACE(count);
        eng::GameObject* holder = eng::GameObject::Create("EmptyRope");
        holder->SetActive(false);
        auto* rope = holder->AddComponent<Rope>();
        SetField(*rope, "_segmentsCount", count);  // and no segment template
        holder->SetActive(true);
        EXPECT_TRUE(rope->Segments().empty());
    }
    EXPECT_TRUE(capture.Contains("_segmentPrototype")) << "only the rope that wanted links complains";
}

TEST_F(CarriersTest, ARopeCraneRentedAgainHangsItsRopeAtRestAlongTheCurve) {
    BuildProps({PropEntry("ropecrane", 0, 0)});
    auto* crane = Placed<SimpleLevelObject>();
    ASSERT_NE(crane, nullptr);
    auto* rope = crane->GameObject().GetComponentsInChildren<Rope>(true).front();
    ASSERT_FALSE(rope->Segments().empty());
    // Taken straight after the build, before the rope has had time to swing, and in local space so
    // the places can be compared after the next rent.
    std::vector<eng::Vector3> laid;
    for (const auto& segment : rope->Segments())
        laid.push_back(segment->Transform().LocalPosition());
    Advance(1.0f);
    EXPECT_GT(eng::Vector3::Distance(rope->Segments().back()->Transform().LocalPosition(), laid.back()), 0.1f)
        << "the rope swung";

    chunk->Cleanup();
    eng::Destroy(&chunk->GameObject());
    Step(1);
    BuildProps({PropEntry("ropecrane", 0, 0)}, 7, 1);
    // Since the crane is the same object, the rope pointer from its first life still refers to the
    // rope under test.
    ASSERT_EQ(Placed<SimpleLevelObject>(), crane) << "the pool hands out the same crane";
    // The links are kept with the crane and reused; laying them again would double the count.
    ASSERT_EQ(rope->Segments().size(), laid.size()) << "no second set of links";
    // One frame has passed since the rent: the links start from their laid places.
    EXPECT_LT(eng::Vector3::Distance(rope->Segments().back()->Transform().LocalPosition(), laid.back()),
              0.05f);
}

class DropShipTest : public CarriersTest {
protected:
    // Expected values come from the shipped asset, so a changed offset or ship template needs no
    // edit in these tests.
    const GameManagerConfig& ShippedConfig() {
        return *assets->Get<GameManagerConfig>("configs/GameManagerConfig");
    }
    DropShip* Ship() const { return manager ? manager->CurrentDropShip().Value().Get() : nullptr; }
    // Needs a started session, as both the manager and its current chunk are used without a check.
    eng::Vector3 ChunkStart() const { return manager->CurrentChunk().Value()->StartPositionWorld(); }
};

TEST_F(DropShipTest, OnTheMainMenuTheSoldierStandsInTheShipOverTheChunkStart) {
    StartSession();
    DropShip* ship = Ship();
    ASSERT_NE(ship, nullptr) << "the shipped configuration has a drop ship";
    Player* soldier = Soldier();
    ASSERT_NE(soldier, nullptr);
    ASSERT_NE(ship->PlayerPoint(), nullptr);
    EXPECT_EQ(soldier->Transform().Parent(), ship->PlayerPoint()) << "he stands on the deck and bobs with it";
    const eng::Vector3 offset = ShippedConfig().DropShipSpawnOffset;
    EXPECT_NEAR(eng::Vector3::Distance(ship->Transform().Position(), ChunkStart() + offset), 0, 1e-4f);
    EXPECT_GT(soldier->Transform().Position().y, ChunkStart().y + 2.0f);
    // A dot product above 0.99 allows a turn of about 8 degrees.
    EXPECT_GT(eng::Vector3::Dot(soldier->Transform().Forward(), eng::Vector3::Back()), 0.99f)
        << "facing the camera";
}

TEST_F(DropShipTest, AtLevelStartTheShipDropsTheSoldierWithHisAgentOffAndLandsHimAtTheChunkStart) {
    StartSession();
    DropShip* ship = Ship();
    ASSERT_NE(ship, nullptr);
    Player* soldier = Soldier();
    ASSERT_NE(soldier, nullptr);
    // Read while he is still on the deck, to serve as the upper bound for the fall below.
    const float deckHeight = soldier->Transform().Position().y;
    manager->StartPlay();  // without a fade screen the fades complete at once: on to StageStart
    Step(3);
    ASSERT_EQ(manager->GameState().Value(), GameStates::StageStart);
    EXPECT_TRUE(ship->IsDropping());
    EXPECT_NE(soldier->Transform().Parent(), ship->PlayerPoint()) << "he has left the deck";

    // Mid-fall: carried, agent off, and truly in the air (nothing pulls him onto the mesh).
    Advance(0.25f);
    EXPECT_EQ(soldier->MovingState().Value(), MovingStates::Transporting);
    ASSERT_NE(soldier->NavMeshAgent(), nullptr);
    EXPECT_FALSE(soldier->NavMeshAgent()->Enabled());
    const float midY = soldier->Transform().Position().y;
    // The two bounds together show a fall in progress: he is clear of the ground and already below
    // the deck.
    EXPECT_GT(midY, ChunkStart().y + 0.3f);
    EXPECT_LT(midY, deckHeight);

    Advance(1.0f);
    EXPECT_FALSE(ship->IsDropping());
    EXPECT_NEAR(eng::Vector3::Distance(soldier->Transform().Position(), ChunkStart()), 0, 1e-3f);
    EXPECT_EQ(soldier->MovingState().Value(), MovingStates::Idle);
    EXPECT_TRUE(soldier->NavMeshAgent()->Enabled()) << "his agent is back on once he lands";
    // He faced the camera on the deck, so the drop also has to turn him round to face along the
    // level.
    EXPECT_GT(eng::Vector3::Dot(soldier->Transform().Forward(), eng::Vector3::Forward()), 0.99f);
}

TEST_F(DropShipTest, AFallStillRunningWhenDrawingBeginsEndsOnTheGroundAtOnce) {
    StartSession();
    manager->StartPlay();
    Step(3);
    ASSERT_TRUE(Ship()->IsDropping());
    // The fall is just a few frames old here, and no frame is stepped before the checks, so the
    // state change itself must finish it and put him on the ground.
    manager->SetGameState(GameStates::Draw);
    EXPECT_FALSE(Ship()->IsDropping());
    EXPECT_NEAR(eng::Vector3::Distance(Soldier()->Transform().Position(), ChunkStart()), 0, 1e-3f);
    EXPECT_EQ(Soldier()->MovingState().Value(), MovingStates::Idle);
}

TEST_F(DropShipTest, TheShipIsShownOnlyInItsListedStates) {
    StartSession();
    DropShip* ship = Ship();
    ASSERT_NE(ship, nullptr);
    // What is switched is the visual below the ship, while the ship object stays as it is.
    eng::GameObject* visual = ship->GameObject().Find("Flight/Hover/Visual");
    ASSERT_NE(visual, nullptr);
    // MainMenu comes last, after three hidden states, so the ship is also seen to come back and
    // not merely to start out visible.
    const std::pair<GameStates, bool> states[] = {
        {GameStates::LevelStart, true}, {GameStates::StageStart, true},   {GameStates::Draw, false},
        {GameStates::Game, false},      {GameStates::LevelResult, false}, {GameStates::MainMenu, true},
    };
    for (const auto& [state, shown] : states) {
        manager->SetGameState(state);
        EXPECT_EQ(visual->ActiveSelf(), shown) << GameStateName(state);
    }
}

TEST_F(DropShipTest, AShipReturnedMidDropLeavesTheSoldierInTheSceneAndComesBackAtRest) {
    StartSession();
    DropShip* ship = Ship();
    ASSERT_NE(ship, nullptr);
    Player* soldier = Soldier();
    // He has to be aboard before the drop starts, since the drop moves whoever the ship is
    // carrying.
    ship->TakeAboard(soldier);
    ship->StartDrop();
    Advance(0.2f);
    ASSERT_TRUE(ship->IsDropping());
    const eng::Vector3 inAir = soldier->Transform().Position();

    ship->ReturnToPool();
    EXPECT_FALSE(ship->IsDropping());
    // Had he still been a child of the ship, he would have been switched off together with it in
    // the pool.
    EXPECT_TRUE(soldier->GameObject().ActiveInHierarchy()) << "not parked with the ship";
    // A drop that lived on would bring him down within this second; he has to hang where he was
    // let go.
    Advance(1.0f);
    EXPECT_NEAR(eng::Vector3::Distance(soldier->Transform().Position(), inAir), 0, 1e-4f);
    EXPECT_EQ(soldier->MovingState().Value(), MovingStates::Idle);

    DropShip* again =
        pool->CreateObject<DropShip>(ShippedConfig().DropshipTemplate.Get(), &manager->Transform());
    ASSERT_EQ(again, ship) << "the pool hands out the same ship";
    again->InitializationFinished();
    EXPECT_FALSE(again->IsDropping());
    again->TakeAboard(soldier);
    EXPECT_EQ(soldier->Transform().Parent(), again->PlayerPoint());
    // The second drop shows that nothing from the interrupted one stays behind: he lands at the
    // chunk start again.
    again->StartDrop();
    Advance(1.2f);
    EXPECT_NEAR(eng::Vector3::Distance(soldier->Transform().Position(), ChunkStart()), 0, 1e-3f);
}

TEST_F(CarriersTest, ACarrierFliesTheSoldierToTheNextStartAndLetsGoThere) {
    StartSession();
    Player* soldier = Soldier();
    ASSERT_NE(soldier, nullptr);
    soldier->Transform().SetParent(nullptr, true);
    soldier->Transform().SetPosition({0, 0, 0});
    eng::GameObject* craft = eng::GameObject::Create("Carrier");
    // The carrier stays inactive until its visual root and mount are assigned, so that it does not
    // start without them.
    craft->SetActive(false);
    eng::GameObject* visual = eng::GameObject::Create("Visual");
    visual->Transform().SetParent(&craft->Transform());
    eng::GameObject* mount = eng::GameObject::Create("Mount");
    mount->Transform().SetParent(&craft->Transform());
    auto* carrier = craft->AddComponent<CarrierBase>();
    SetField(*carrier, "_visualRoot", eng::Ref<eng::GameObject>(visual));
    SetField(*carrier, "_playerMountTransform", eng::Ref<eng::Transform>(&mount->Transform()));
    craft->SetActive(true);

    int pickups = 0, putDowns = 0, middles = 0;
    const eng::Vector3 next{0, 0, 40};
    // The second argument is where he is put down and the third the middle point of the way. The
    // callbacks report the pickup, the put-down and the passing of that point, in this order.
    carrier->Flight(
        *soldier, next, {0, 0, 20}, [&] { ++pickups; }, [&] { ++putDowns; }, [&] { ++middles; });
    EXPECT_TRUE(visual->ActiveSelf());
    // Running total of the waits: at 2.5 s the craft has arrived and is holding, at 3.5 s he has
    // been hooked on (due at 3 s), at 8.5 s the main flight is over, at 9.5 s he has been put down
    // and at 12 s the craft is gone.
    Advance(2.5f);  // flying in (2 s), holding
    EXPECT_EQ(pickups, 0);
    Advance(1.0f);  // held 1 s: hooked on
    EXPECT_EQ(pickups, 1);
    EXPECT_EQ(soldier->MovingState().Value(), MovingStates::RopeFlight);
    EXPECT_FALSE(soldier->NavMeshAgent()->Enabled());
    Advance(5.0f);  // the main flight
    EXPECT_EQ(middles, 1) << "once, near the middle point";
    EXPECT_NEAR(eng::Vector3::Distance(soldier->Transform().Position(), next), 0, 1e-2f);
    Advance(1.0f);  // held at the put-down point
    EXPECT_EQ(putDowns, 1);
    EXPECT_EQ(soldier->MovingState().Value(), MovingStates::Idle);
    // The carrier must let go of him before it leaves, or flying off would take him along; the
    // last check confirms that he stayed.
    EXPECT_EQ(soldier->Transform().Parent(), nullptr);
    Advance(2.5f);  // flies off
    EXPECT_FALSE(visual->ActiveSelf());
    EXPECT_NEAR(eng::Vector3::Distance(soldier->Transform().Position(), next), 0, 1e-2f);
}

}  // namespace
}  // namespace game::test
