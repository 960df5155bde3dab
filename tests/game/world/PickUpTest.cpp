// Pickups and loot: a pickup pays once however many contacts arrive, the pull
// never passes the player and starts once at the end of a stage, a pickup
// that goes back early leaves its chunk's lists, keys are not soft income, and
// a loot drop's collected flag belongs to its own level.
#include <gtest/gtest.h>

#include <string>

#include "PropsFixture.h"
#include "engine/core/Fields.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "game/actors/Player.h"
#include "game/services/AnalyticsManager.h"
#include "game/world/breakables/BreakableLevelObject.h"
#include "game/world/pickups/LootDropLevelObject.h"
#include "game/world/pickups/PickUp.h"

namespace game::test {
namespace {

// Tests a pickup from contact to payment, its pull to the soldier at a stage's end, its return to
// the pool, and the record of collected loot. The payment tests call TriggerEnter with the
// soldier's collider themselves, while the pull test steps frames until the coin is collected.
// BuildProps leaves its new chunk in the shared chunk pointer, so a test that still needs the
// earlier chunk must keep its own copy.
class PickUpTest : public PropsTest {};

TEST_F(PickUpTest, TwoContactsInOneFramePayOnce) {
    StartSession();
    BuildProps({PropEntry("coin", 0, 0, 0.3f)});
    PickUp* coin = Placed<PickUp>();
    ASSERT_TRUE(coin && Soldier());
    int collected = 0;
    eng::Subscription counting = coin->OnCollected().Subscribe([&collected] { ++collected; });
    // Taken before the contacts, so the check is on the gain: one Amount, not two.
    const int before = model->GetIntParam(GameParams::SoftCount).Value();
    eng::Collider* body = Soldier()->GameObject().GetComponent<eng::Collider>();
    ASSERT_NE(body, nullptr);
    coin->TriggerEnter(*body);
    coin->TriggerEnter(*body);
    EXPECT_EQ(collected, 1);
    EXPECT_EQ(model->GetIntParam(GameParams::SoftCount).Value(), before + coin->Amount());
    EXPECT_TRUE(coin->IsCollected().Value());
}

TEST_F(PickUpTest, AKeyGoesToTheKeysAndIsNotReportedAsSoftIncomeWhileACoinIs) {
    eng::GameObject::Create("Analytics")->AddComponent<AnalyticsManager>();
    StartSession();
    BuildProps({PropEntry("key", 0, 0, 0.3f), PropEntry("coin", 2, 0, 0.3f)});
    PickUp* key = Placed<PickUp>(0);
    PickUp* coin = Placed<PickUp>(1);
    ASSERT_TRUE(key && coin && Soldier());
    eng::Collider& soldier = *Soldier()->GameObject().GetComponent<eng::Collider>();
    const int soft = model->GetIntParam(GameParams::SoftCount).Value();
    eng::LogCapture log;
    // The key goes first: the capture spans both contacts, so the absence of SoftIncome can be
    // checked only until the coin is taken.
    key->TriggerEnter(soldier);
    EXPECT_EQ(model->GetIntParam(GameParams::KeysCount).Value(), 1);
    EXPECT_EQ(model->GetIntParam(GameParams::SoftCount).Value(), soft);
    EXPECT_FALSE(log.Contains("SoftIncome")) << "a key is not soft income";
    coin->TriggerEnter(soldier);
    EXPECT_TRUE(log.Contains("SoftIncome"));
}

TEST_F(PickUpTest, TheStageEndPullStartsOnceAndStopsAtThePlayer) {
    StartSession();
    ASSERT_NE(Soldier(), nullptr);
    // On the ground, as at any stage's end, not on the bobbing deck of the menu's drop ship.
    manager->MovePlayerToChunkStartPos();
    const eng::Vector3 soldier = Soldier()->GetWorldPos();
    BuildProps({PropEntry("coin", 0, 0, 0.3f)});
    PickUp* coin = Placed<PickUp>();
    ASSERT_NE(coin, nullptr);
    Advance(1.0f);  // let it land
    coin->Transform().SetPosition(soldier + eng::Vector3(0, 0, 4));

    manager->SetGameState(GameStates::StageEnd);  // LevelEnd follows half a second later
    float startedAt = -1;
    float closest = 1e9f;
    bool passed = false;
    // Gives up after 360 frames, six seconds at 60 a second, so a coin that never arrives fails
    // the checks below instead of hanging the test.
    for (int frame = 1; frame <= 6 * 60 && !coin->IsCollected().Value(); ++frame) {
        Step(1);
        if (startedAt < 0 && coin->IsPulled()) startedAt = frame / 60.f;
        const float distance = eng::Vector3::Distance(coin->Transform().Position(), Soldier()->GetWorldPos());
        // Growth of more than 0.001 over the closest distance so far counts as passing the
        // soldier; the margin absorbs rounding.
        if (distance > closest + 1e-3f) passed = true;
        closest = std::min(closest, distance);
    }
    // Two seconds is frame 120, with three frames of tolerance either way. A delay that began
    // again at LevelEnd, half a second later, would give about 2.5 and fail. If the pull never
    // starts, startedAt is still -1 and fails too.
    EXPECT_NEAR(startedAt, 2.0f, 0.05f) << "LevelEnd after StageEnd must not put the pull off again";
    EXPECT_FALSE(passed) << "the pull never overshoots";
    EXPECT_TRUE(coin->IsCollected().Value()) << "it reaches the soldier's body";
}

TEST_F(PickUpTest, APickupReturnedEarlyLeavesItsChunkAndIsNotTakenFromItsNextOwner) {
    BuildProps({PropEntry("coin", 0, 0, 0.3f)});
    Chunk* first = chunk;
    PickUp* coin = Placed<PickUp>();
    ASSERT_NE(coin, nullptr);
    coin->Kill();  // what its life timer does
    EXPECT_FALSE(first->LevelObjects().Contains(eng::Ref<LevelObjectBase>(coin)));
    BuildProps({PropEntry("coin", 2, 0, 0.3f)});
    Chunk* second = chunk;
    // The rest means something only if both chunks have held the same object, so the test stops
    // here otherwise.
    ASSERT_EQ(Placed<PickUp>(), coin) << "the pool hands the coin to the next chunk";
    first->Cleanup();
    EXPECT_FALSE(coin->IsIdleInPool()) << "the first chunk's clean-up left the coin with its new owner";
    EXPECT_TRUE(second->LevelObjects().Contains(eng::Ref<LevelObjectBase>(coin)));
}

TEST_F(PickUpTest, LootBrokenAtIndexSevenInOneLevelLeavesIndexSevenInAnother) {
    std::vector<std::string> entries;
    // Seven walls take indices 0 to 6, at X -6 to 0, which puts the chest at 7.
    for (int i = 0; i < 7; ++i)
        entries.push_back(PropEntry("wall1", -6.f + i, -6));
    entries.push_back(PropEntry("lootchest", 0, 0));  // document index 7
    BuildProps(entries, 6, 3);
    auto* chest = Placed<LootDropLevelObject>();
    ASSERT_NE(chest, nullptr);
    EXPECT_EQ(chest->LootDropId, 7);
    chest->MakeDamage(1, chest->GetWorldPos(), eng::Vector3::Zero());
    // The 3 is the level given to BuildProps and the 7 is the chest's LootDropId.
    EXPECT_TRUE(model->IsLootDropCollected(0, 3, 0, 7));
    chunk->Cleanup();
    eng::Destroy(&chunk->GameObject());

    BuildProps(entries, 6, 3);
    EXPECT_EQ(Placed<LootDropLevelObject>(), nullptr) << "the same level leaves it out";
    EXPECT_EQ(chunk->DocumentIndexOf(chunk->LevelObjects()[6].Get()), 6)
        << "the entries before it keep their numbers";
    chunk->Cleanup();
    eng::Destroy(&chunk->GameObject());

    // The same entries and the same index 7, with level 4 in place of 3: the flag set above must
    // not match.
    BuildProps(entries, 6, 4);
    EXPECT_NE(Placed<LootDropLevelObject>(), nullptr) << "another level keeps its own loot";
}

}  // namespace
}  // namespace game::test
