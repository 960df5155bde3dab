// Breakable props and explosives: one death per life, a chain of blasts that
// hits each receiver once, the pool round trip of a crate (health, collider,
// obstacle, parts, thresholds, spawned pickups), broken-state guards, a
// walked-into crate, the mine's countdown through the lethal step and the
// pieces of equipment that fall off at low health.
#include <gtest/gtest.h>

#include <map>

#include "PropsFixture.h"
#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "engine/nav/NavMeshObstacle.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "game/actors/EquipObject.h"
#include "game/actors/Player.h"
#include "game/actors/Stats.h"
#include "game/camera/CameraController.h"
#include "game/camera/GameCamera.h"
#include "game/world/breakables/Barrel.h"
#include "game/world/breakables/BreakableParts.h"
#include "game/world/breakables/DetachOnHealthPointsAmount.h"
#include "game/world/pickups/ItemSpawnOnObjectDeath.h"
#include "game/world/pickups/ItemSpawnPercentBase.h"
#include "game/world/pickups/LootDropLevelObject.h"
#include "game/world/pickups/PickUp.h"
#include "game/world/traps/Mine.h"
#include "game/world/visuals/VisualPresetLoader.h"
#include "game/world/visuals/VisualVariant.h"
#include "tests/support/SetField.h"

namespace game::test {
namespace {

// Places props through the shared props fixture, hurts them by direct damage, blasts or a player
// moved onto them, and checks what they publish, drop and switch off. Many expectations follow a
// damage call with no frame in between, so they also fix that breaking takes effect inside that
// call. The pool tests break an object, send it back, rent it again and look for anything left
// over from its first life. Watch and PartsOf give the tests their view of published events and of
// the debris inside the current visual.
class BreakableTest : public PropsTest {};

struct Counts {
    int healthChanges = 0;
    int deaths = 0;
};

// Counts what a receiver publishes from now on.
void Watch(BreakableLevelObject& receiver, Counts& counts, eng::SubscriptionGroup& group) {
    // The handlers hold counts by reference, so it must be alive whenever the receiver publishes.
    // Expecting exactly one change after one hit also relies on the current health not being
    // replayed to a new subscriber.
    receiver.OnHealthPointsChangeAsObservable()
        .Subscribe([&counts](const eng::Vector2Int&) { ++counts.healthChanges; })
        .AddTo(group);
    receiver.OnDeathAsObservable()
        .Subscribe([&counts](const eng::Vector3&) { ++counts.deaths; })
        .AddTo(group);
}

// The debris belongs to the visual that the loader has chosen, not to the breakable itself, so the
// way there goes through the loader. The object needs at least one VisualPresetLoader among its
// children, since front() is taken unchecked; a loader without a visual gives null.
BreakableParts* PartsOf(BreakableLevelObject& breakable) {
    auto* loader = breakable.GameObject().GetComponentsInChildren<VisualPresetLoader>().front();
    return loader->CurrentVisual() ? loader->CurrentVisual()->GameObject().GetComponent<BreakableParts>()
                                   : nullptr;
}

TEST_F(BreakableTest, AChainOfBlastsHitsEachReceiverOnceAndTheCrateDropsOnce) {
    // A reaches B and the crate; B reaches the crate too.
    StartCombat();
    // The distances make the chain: A to B is 2, B to the crate about 1.58 and A to the crate
    // about 2.92, all within a barrel's reach.
    BuildProps({PropEntry("barrel", 0, 0), PropEntry("barrel", 2, 0), PropEntry("crate", 2.5f, 1.5f)});
    Barrel* a = Placed<Barrel>(0);
    Barrel* b = Placed<Barrel>(1);
    BreakableLevelObject* crate = nullptr;
    for (const eng::Ref<LevelObjectBase>& object : chunk->LevelObjects().Items()) {
        // Searched by name because barrels are breakable level objects too, and a cast alone would
        // match them as well.
        if (object->GameObject().Name().find("Crate") != std::string::npos)
            crate = dynamic_cast<BreakableLevelObject*>(object.Get());
    }
    ASSERT_TRUE(a && b && crate);
    eng::SubscriptionGroup group;
    Counts countA, countB, countCrate;
    Watch(*a, countA, group);
    Watch(*b, countB, group);
    Watch(*crate, countCrate, group);

    // One point is enough to break a barrel, and the whole chain runs inside this call: the checks
    // below step no frame.
    a->MakeDamage(1, a->GetWorldPos(), eng::Vector3::Zero());

    EXPECT_TRUE(a->IsBroken().Value());
    EXPECT_TRUE(b->IsBroken().Value());
    EXPECT_TRUE(crate->IsBroken().Value());
    EXPECT_EQ(countB.healthChanges, 1);
    EXPECT_EQ(countB.deaths, 1);
    // Both blasts cover the crate. Whichever comes second finds it already broken, so there is one
    // health change, one death and one drop.
    EXPECT_EQ(countCrate.healthChanges, 1) << "the crate is hit by one blast only";
    EXPECT_EQ(countCrate.deaths, 1);
    EXPECT_EQ(countA.deaths, 1) << "B's blast must not reach A again";
    EXPECT_EQ(crate->GameObject().GetComponent<ItemSpawnOnObjectDeath>()->Spawned().OutCount(), 1);

    // Damage to a broken prop changes nothing and publishes nothing.
    crate->MakeDamage(5, crate->GetWorldPos(), eng::Vector3::Zero());
    EXPECT_EQ(countCrate.deaths, 1);
    EXPECT_EQ(countCrate.healthChanges, 1);
}

// A game camera that remembers every shake it is asked for.
class RecordingCamera : public GameCamera {
public:
    void Shake(const CamShakeSettings& settings) override { shakes.push_back(settings); }
    // Static, because the camera in the scene is made from the template and the test holds no
    // pointer to it. The list therefore outlives a test and is cleared at the start of the one
    // that uses it.
    static inline std::vector<CamShakeSettings> shakes;
};

TEST_F(BreakableTest, ABlastShakesTheCameraWithItsOwnSettingsForEachReceiverItPushes) {
    // The registry outlasts a single test, so a repeated run in the same process finds the type
    // there and must not register it twice.
    if (!eng::TypeRegistry::Find("RecordingCamera"))
        eng::TypeRegistry::Component<RecordingCamera>("RecordingCamera");
    RecordingCamera::shakes.clear();
    auto cameraTemplate = eng::GameObject::CreateDetached("RecordingCamera");
    cameraTemplate->AddComponent<RecordingCamera>();
    auto controllerHolder = eng::GameObject::CreateDetached("CameraController");
    auto* controller = controllerHolder->AddComponent<CameraController>();
    // The template is set while the controller is still detached, so the controller already has it
    // when it joins the scene.
    eng::test::SetField(*controller, "_gameCameraTemplate",
                        eng::AssetRef<eng::GameObject>("test/RecordingCamera", cameraTemplate.get()));
    engine.ActiveScene().AddRoot(std::move(controllerHolder));
    StartCombat();
    // Two crates within reach of the first barrel; the second barrel stands alone, far from all.
    BuildProps({PropEntry("barrel", -4, 2), PropEntry("crate", -2.5f, 2), PropEntry("crate", -4, 3.5f),
                PropEntry("barrel", 5, 9)});
    // Both crates stand 1.5 m from this barrel, while the second barrel is more than 11 m away.
    Barrel* near = Placed<Barrel>(0);
    Barrel* alone = Placed<Barrel>(1);
    ASSERT_TRUE(near && alone && Soldier());
    // A soldier inside the radius would be pushed too and add a third shake, so the count of two
    // depends on this.
    ASSERT_GT(eng::Vector3::Distance(Soldier()->GetWorldPos(), near->GetWorldPos()), near->ExplosionRadius());

    // The lone barrel goes first, while the list is still empty, so a shake without a pushed
    // receiver would show up here.
    alone->MakeDamage(100, alone->GetWorldPos(), eng::Vector3::Zero());
    EXPECT_TRUE(RecordingCamera::shakes.empty()) << "a blast that pushes nobody does not shake";

    near->MakeDamage(100, near->GetWorldPos(), eng::Vector3::Zero());
    ASSERT_EQ(RecordingCamera::shakes.size(), 2u) << "one shake for each crate pushed";
    for (const CamShakeSettings& shake : RecordingCamera::shakes) {
        // These three numbers repeat what is authored on the barrel and have to change together
        // with it.
        EXPECT_FLOAT_EQ(shake.duration, 0.35f) << "the barrel's authored shake";
        EXPECT_FLOAT_EQ(shake.amplitude, 1.4f);
        EXPECT_FLOAT_EQ(shake.frequency, 2.5f);
    }
}

TEST_F(BreakableTest, AWallBetweenBarrelAndCrateKeepsTheCrateWhole) {
    StartCombat();
    // At 2.4 m the crate is closer than the 2.92 m at which a barrel reached one in the chain
    // test, so the wall is what keeps it whole.
    BuildProps({PropEntry("barrel", 0, 0), PropEntry("wall2", 1.2f, 0), PropEntry("crate", 2.4f, 0)});
    Barrel* barrel = Placed<Barrel>();
    BreakableLevelObject* crate = nullptr;
    for (const eng::Ref<LevelObjectBase>& object : chunk->LevelObjects().Items()) {
        if (auto* b = dynamic_cast<BreakableLevelObject*>(object.Get()); b && b != barrel) crate = b;
    }
    ASSERT_TRUE(barrel && crate);
    // The wall stands across the line from the barrel to the crate.
    barrel->MakeDamage(1, barrel->GetWorldPos(), eng::Vector3::Zero());
    EXPECT_FALSE(crate->IsBroken().Value());
}

// Follows one chest through two lives. The first breaks it, throws its debris and lets the hide
// timer run out; the second must start with full health, live collider, debris at home and
// thresholds ready to fire.
TEST_F(BreakableTest, ACrateRentedAgainIsWholeWithItsPartsHomeAndItsThresholdsArmed) {
    BuildProps({PropEntry("lootchest", 0, 0)});
    auto* chest = Placed<LootDropLevelObject>();
    ASSERT_NE(chest, nullptr);
    auto* spawner = chest->GameObject().GetComponent<ItemSpawnPercentBase>();
    BreakableParts* parts = PartsOf(*chest);
    ASSERT_TRUE(spawner && parts);
    ASSERT_FALSE(parts->Parts().Parts().empty());

    chest->MakeDamage(1, chest->GetWorldPos(), eng::Vector3::Zero());
    // The push comes after the lethal hit because debris is thrown from a broken prop; a push on a
    // standing one moves nothing, as the non-lethal test shows.
    chest->Push(chest->GetWorldPos(), eng::Vector3(0, 1, 1), 5);
    Advance(0.3f);
    eng::Rigidbody* thrown = parts->Parts().Parts().front().Get();
    // Recorded while the part is in the air, since two seconds later it is switched off and its
    // flight could no longer be seen.
    const bool flew = !thrown->IsKinematic() && thrown->Transform().LocalPosition().Magnitude() > 0.0f;
    Advance(2.0f);  // past the switch-off timer: the parts are off now
    // The single blow takes health from full to nothing, which crosses all three thresholds at
    // once and gives three pickups.
    EXPECT_EQ(spawner->Spawned().OutCount(), 3) << "thresholds 0.99, 0.5 and 0 fire together at one blow";
    EXPECT_TRUE(flew) << "the parts flew";
    EXPECT_FALSE(thrown->GameObject().ActiveSelf());
    EXPECT_FALSE(chest->GameObject().GetComponent<eng::Collider>()->Enabled());

    // Round trip through the pool, then a second life.
    chunk->Cleanup();
    EXPECT_EQ(spawner->Spawned().OutCount(), 0) << "the pickups went back with the chest";
    eng::Destroy(&chunk->GameObject());
    Step(1);
    // Another level: the chest broken in the first one is remembered there, not here.
    BuildProps({PropEntry("lootchest", 0, 0)}, 7, 1);
    auto* again = Placed<LootDropLevelObject>();
    // Without the same object the checks below would prove nothing, as a newly made chest is whole
    // anyway.
    ASSERT_EQ(again, chest) << "the pool hands out the same chest";
    EXPECT_EQ(again->HealthPointsLeft().Value(), again->MaxHealthPoints());
    EXPECT_FALSE(again->IsBroken().Value());
    EXPECT_TRUE(again->GameObject().GetComponent<eng::Collider>()->Enabled());
    BreakableParts* partsAgain = PartsOf(*again);
    ASSERT_NE(partsAgain, nullptr);
    for (const auto& ref : partsAgain->Parts().Parts()) {
        eng::Rigidbody* part = ref.Get();
        ASSERT_NE(part, nullptr);
        EXPECT_TRUE(part->IsKinematic());
        EXPECT_TRUE(part->GameObject().ActiveSelf()) << "a reused chest breaks with debris again";
        EXPECT_LT(part->Transform().LocalPosition().Magnitude(), 1e-4f);
        EXPECT_EQ(part->Velocity(), eng::Vector3::Zero());
    }
    // A hide sequence left over from the first life would switch the debris off again during the
    // second.
    EXPECT_EQ(partsAgain->Parts().HideSequenceCount(), 0u);
    // The flags record which thresholds have fired; one still set would hold back its pickup in
    // the second life.
    for (const auto& config : spawner->Configs())
        EXPECT_FALSE(config.WasSpawned);
    again->MakeDamage(1, again->GetWorldPos(), eng::Vector3::Zero());
    EXPECT_EQ(spawner->Spawned().OutCount(), 3) << "the thresholds fire again in the second life";
}

TEST_F(BreakableTest, ACarvingCrateLeavesTheNavigationMeshWhenItBreaksAndComesBackWhole) {
    BuildProps({PropEntry("crate", 0, 0)});
    auto* crate = Placed<BreakableLevelObject>();
    ASSERT_NE(crate, nullptr);
    auto* obstacle = crate->GameObject().GetComponent<eng::NavMeshObstacle>();
    ASSERT_NE(obstacle, nullptr);
    EXPECT_TRUE(obstacle->Enabled());
    crate->MakeDamage(100, crate->GetWorldPos(), eng::Vector3::Zero());
    // No frame is stepped after the damage, so the obstacle has to go off in the same call that
    // breaks the crate.
    EXPECT_FALSE(obstacle->Enabled());
    // Damage of 100 is far more than a crate holds, and health stops at 0 instead of going
    // negative.
    EXPECT_EQ(crate->HealthPointsLeft().Value(), 0);
    crate->ReturnToPool();
    BuildProps({PropEntry("crate", 0, 0)});
    EXPECT_TRUE(Placed<BreakableLevelObject>()->GameObject().GetComponent<eng::NavMeshObstacle>()->Enabled());
}

TEST_F(BreakableTest, NonLethalPushesLeaveThePartsInPlace) {
    BuildProps({PropEntry("crate", 0, 0)});
    auto* crate = Placed<BreakableLevelObject>();
    BreakableParts* parts = PartsOf(*crate);
    ASSERT_TRUE(crate && parts);
    crate->MakeDamage(1, crate->GetWorldPos(), eng::Vector3::Zero());
    // Ten times the force used on the broken chest, so the parts stay put because the crate still
    // stands and not because the push was weak.
    crate->Push(crate->GetWorldPos(), eng::Vector3(1, 0, 0), 50);
    EXPECT_TRUE(parts->Parts().Parts().front()->IsKinematic())
        << "a hit that leaves it standing scatters nothing";
    EXPECT_EQ(parts->Parts().HideSequenceCount(), 0u);
}

TEST_F(BreakableTest, WalkingIntoAFragileCrateBreaksItAndDropsACoin) {
    BuildProps({PropEntry("cratefragile", 0, 0)});
    auto* crate = Placed<BreakableLevelObject>();
    ASSERT_NE(crate, nullptr);
    // He starts 3 m away and gets two frames there, so that being moved onto the crate counts as a
    // fresh contact. The three frames afterwards let physics notice it.
    eng::GameObject* player = MakePlayer({0, 0, -3});
    Step(2);
    player->Transform().SetPosition({0, 0, 0});
    Step(3);
    EXPECT_TRUE(crate->IsBroken().Value());
    EXPECT_EQ(crate->GameObject().GetComponent<ItemSpawnOnObjectDeath>()->Spawned().OutCount(), 1);
}

TEST_F(BreakableTest, AHealthStatOfZeroCountsAsOneAndIsReported) {
    // Capturing starts before the prop exists, so a warning given during its setup is counted too.
    eng::LogCapture log;
    eng::GameObject* prop = eng::GameObject::Create("Hollow");
    prop->AddComponent<Stats>();  // authored health 0
    auto* hollow = prop->AddComponent<BreakableLevelObject>();
    EXPECT_EQ(hollow->MaxHealthPoints(), 1);
    hollow->MakeDamage(1, eng::Vector3::Zero(), eng::Vector3::Zero());
    EXPECT_TRUE(hollow->IsBroken().Value());
    // Health is asked for more than once in this test, yet the warning may appear a single time.
    EXPECT_EQ(log.Count(eng::LogLevel::Warning, "the health stat is 0 or less"), 1) << "reported once";
}

TEST_F(BreakableTest, AMissingHealthCountsAsOneAndIsReported) {
    eng::LogCapture log;
    // The breakable is added to a detached object that has no Stats at all, and joins the scene
    // afterwards with the fallback health of 1.
    auto holder = eng::GameObject::CreateDetached("Bare");
    auto* bare = holder->AddComponent<BreakableLevelObject>();
    engine.ActiveScene().AddRoot(std::move(holder));
    EXPECT_EQ(bare->MaxHealthPoints(), 1);
    EXPECT_EQ(bare->HealthPointsLeft().Value(), 1);
    bare->MakeDamage(1, eng::Vector3::Zero(), eng::Vector3::Zero());
    EXPECT_TRUE(bare->IsBroken().Value());
    EXPECT_TRUE(log.Contains("no Stats on the object"));
}

TEST_F(BreakableTest, AMineArmedByAStepBlowsAfterItsDurationWithHealthZeroAndOneDeath) {
    StartCombat();
    BuildProps({PropEntry("mine", 0, 0), PropEntry("crate", 2, 0)});
    Mine* mine = Placed<Mine>();
    ASSERT_NE(mine, nullptr);
    eng::SubscriptionGroup group;
    Counts counts;
    Watch(*mine, counts, group);
    eng::GameObject* player = MakePlayer({0, 0, -4});
    Step(2);
    player->Transform().SetPosition({0, 0, 0});
    Step(2);
    ASSERT_TRUE(mine->IsArmed().Value());
    // He walks off again, which shows that the countdown goes on without him and keeps him away
    // from the blast.
    player->Transform().SetPosition({0, 0, -8});
    // The two waits bracket the duration: unbroken with over 90 percent done after 2.9 s, blown by
    // 3.1 s.
    Advance(2.9f);
    EXPECT_FALSE(mine->IsBroken().Value());
    EXPECT_GT(mine->ProgressPercent().Value(), 0.9f);
    Advance(0.2f);
    EXPECT_TRUE(mine->IsBroken().Value());
    // Nothing in the test damages the mine, so it must take its own health to zero and publish its
    // death once.
    EXPECT_EQ(mine->HealthPointsLeft().Value(), 0);
    EXPECT_EQ(counts.deaths, 1);
    // Index 1, because the mine is a breakable level object itself and comes first.
    EXPECT_TRUE(Placed<BreakableLevelObject>(1)->IsBroken().Value()) << "the blast reached the crate";
}

}  // namespace
}  // namespace game::test

namespace game::test {
namespace {

// Hands the component its list of pieces, as the template would.
struct SetPieces : eng::Fields {
    std::vector<DetachOnHealthPointsAmount::DetachObject> pieces;
    // Reflect offers the component's fields by name. Only the value called _objects is replaced,
    // and the cast from void* is valid just for a field of exactly this vector type, so the name
    // test has to come first.
    void Visit(const char* name, void* value, const eng::FieldType&) override {
        if (std::string(name) == "_objects")
            *static_cast<std::vector<DetachOnHealthPointsAmount::DetachObject>*>(value) = pieces;
    }
};

TEST_F(BreakableTest, APieceFallsOffOnceAtHalfHealthAndIsBackInPlaceAfterThePool) {
    eng::GameObject* wearer = eng::GameObject::Create("Wearer");
    // With 4 points the hits leave 3 (75 percent, the piece stays), then 2 (exactly half, it
    // falls) and then 1 (already gone).
    wearer->AddComponent<Stats>()->HealthPoints().AuthoredBaseValue() = 4;
    auto* receiver = wearer->AddComponent<BreakableLevelObject>();
    eng::GameObject* shield = eng::GameObject::Create("Shield");
    // Kept inactive while it is put together, so that its components do not start before the list
    // of pieces is in place.
    shield->SetActive(false);
    shield->Transform().SetParent(&wearer->Transform(), false);
    eng::GameObject* plate = eng::GameObject::Create("Plate");
    plate->Transform().SetParent(&shield->Transform(), false);
    // This offset is the home pose that the return to the pool has to restore at the end.
    plate->Transform().SetLocalPosition({0.3f, 1, 0});
    auto* body = plate->AddComponent<eng::Rigidbody>();
    body->SetIsKinematic(true);
    auto* equip = shield->AddComponent<EquipObject>();
    auto* detach = shield->AddComponent<DetachOnHealthPointsAmount>();
    SetPieces set;
    set.pieces.resize(1);
    set.pieces[0]._rigidbody.Reset(body);
    detach->Reflect(set);
    shield->SetActive(true);
    equip->InitializationFinished();

    receiver->MakeDamage(1, eng::Vector3::Zero(), eng::Vector3::Zero());
    EXPECT_FALSE(detach->Objects()[0].WasDetached) << "3 of 4 is above half";
    receiver->MakeDamage(1, eng::Vector3::Zero(), eng::Vector3::Zero());
    EXPECT_TRUE(detach->Objects()[0].WasDetached);
    EXPECT_EQ(plate->Transform().Parent(), nullptr);
    EXPECT_FALSE(body->IsKinematic());
    // Gives the loose plate a few frames to move, so that the return has a real displacement to
    // undo.
    Step(5);
    receiver->MakeDamage(1, eng::Vector3::Zero(), eng::Vector3::Zero());
    EXPECT_EQ(plate->Transform().Parent(), nullptr) << "the next change does not detach it again";

    // Going back to the pool reverses the detachment completely: flag, parent, kinematic body and
    // local position.
    equip->ReturnToPool();
    EXPECT_FALSE(detach->Objects()[0].WasDetached);
    EXPECT_EQ(plate->Transform().Parent(), &shield->Transform());
    EXPECT_TRUE(body->IsKinematic());
    EXPECT_LT(eng::Vector3::Distance(plate->Transform().LocalPosition(), {0.3f, 1, 0}), 1e-5f);
}

}  // namespace
}  // namespace game::test
