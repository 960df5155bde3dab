// The HUD widgets bound to the session: goal counters per goal type, the kill counter across
// chunks, the wallet counters, the level number and the tutorial hint.
#include <gtest/gtest.h>

#include <memory>

#include "UiSceneFixture.h"
#include "engine/core/GameObject.h"
#include "engine/rx/ObservableList.h"
#include "engine/rx/ObservableValue.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/combat/IGoalObject.h"
#include "game/ui/CurrencyCounter.h"
#include "game/ui/GameObjectiveUIKills.h"
#include "game/ui/ProgressCounter.h"
#include "game/ui/TutorialUI.h"
#include "game/world/Chunk.h"
#include "game/world/ChunkData.h"
#include "game/world/IChunkSpawner.h"
#include "game/world/LevelObjectBase.h"

namespace game::testing {
namespace {

// A spawner whose enemies the test puts in play and takes out.
class HudSpawner final : public LevelObjectBase, public IChunkSpawner {
public:
    LevelObjectTypes GetLevelObjectType() const override { return LevelObjectTypes::Spawner; }
    // Hands out the live list rather than a copy, so whoever watches it sees what the test adds
    // and removes.
    const eng::ObservableList<EnemyBase*>& SpawnedEnemies() const override { return enemies; }
    const eng::ReadOnlyObservableValue<bool>& IsSpawnCompleted() const override { return completed; }
    void StartSpawn() override {}
    eng::ObservableList<EnemyBase*> enemies;
    // Stays false in these tests, so the kill counter has to work before spawning is reported as
    // finished.
    eng::ObservableValue<bool> completed{false};
};

// A goal the test completes by setting complete. It reports the same level object type as
// HudSpawner; the IGoalObject interface is what sets it apart.
class HudGoal final : public LevelObjectBase, public IGoalObject {
public:
    LevelObjectTypes GetLevelObjectType() const override { return LevelObjectTypes::Spawner; }
    const eng::ReadOnlyObservableValue<bool>& IsComplete() const override { return complete; }
    eng::ObservableValue<bool> complete{false};
};

// Distinct identities for the chunk's bookkeeping; never dereferenced.
EnemyBase* Enemy(int index) {
    // Static, so the 16 addresses stay the same for the whole run and Enemy(1) gives the same
    // pointer on Add and on Remove. Valid indices are 0 to 15.
    static char identities[16];
    return reinterpret_cast<EnemyBase*>(&identities[index]);
}

// Builds chunks, spawners, goals and counters by hand, so each test sets the exact numbers a label
// should show. A chunk made here does not reach the widgets until the test passes it to
// SetCurrentChunk, and its spawners and goals are registered before that. The counters react to
// the session's values and to the chunk's lists, so a check can follow a change without a step in
// between.
class HudWidgetsTest : public UiSceneTest {
protected:
    // progress counts from 0: 6 makes the progress label read 7. The chunk is built but not made
    // current.
    Chunk* MakeChunk(GoalTypes goal, int progress = 0) {
        eng::GameObject* object = eng::GameObject::Create("Chunk");
        auto* chunk = object->AddComponent<Chunk>();
        ChunkData data;
        data.GoalType = goal;
        chunk->Construct(&data, nullptr, progress, nullptr);
        return chunk;
    }
    HudSpawner* AddSpawner(Chunk& chunk) {
        auto* spawner = eng::GameObject::Create("Spawner", &chunk.Transform())->AddComponent<HudSpawner>();
        chunk.RegisterLevelObject(*spawner);
        return spawner;
    }
    HudGoal* AddGoal(Chunk& chunk) {
        auto* goal = eng::GameObject::Create("Goal", &chunk.Transform())->AddComponent<HudGoal>();
        chunk.RegisterLevelObject(*goal);
        return goal;
    }
    /// A counter component of type T for goal with a root and a label made here.
    template <class T>
    T* MakeCounter(GoalTypes goal, eng::Text*& label, eng::GameObject*& root) {
        // Detached until its fields are set, so the counter enters the scene with its goal type,
        // root and label in place. The scene owns the objects from AddRoot on; label and root are
        // plain pointers for the test to look at.
        auto holder = eng::GameObject::CreateDetached("Counter");
        // Below the holder, not the holder itself: the counter switches this object off and must
        // stay active to switch it on again.
        root = eng::GameObject::Create("Root", &holder->Transform());
        label = eng::GameObject::Create("Label", &root->Transform())->AddComponent<eng::Text>();
        // A marker text: as long as it is still there, the counter has not written to the label.
        label->SetText("authored");
        T* counter = holder->AddComponent<T>();
        SetField(*counter, "_goalType", goal);
        SetField(*counter, "_root", eng::Ref<eng::GameObject>(root));
        SetField(*counter, "_objectivesCounter", eng::Ref<eng::Text>(label));
        Engine().ActiveScene().AddRoot(std::move(holder));
        return counter;
    }
};

TEST_F(HudWidgetsTest, GoalCounterShowsGoalsLeftOnlyForItsGoalType) {
    BuildSession();
    eng::Text *repairLabel = nullptr, *killLabel = nullptr;
    eng::GameObject *repairRoot = nullptr, *killRoot = nullptr;
    MakeCounter<GameObjectiveUIBase>(GoalTypes::Repair, repairLabel, repairRoot);
    MakeCounter<GameObjectiveUIKills>(GoalTypes::Kill, killLabel, killRoot);
    Step();
    EXPECT_FALSE(repairRoot->ActiveSelf()) << "no chunk";
    Chunk* chunk = MakeChunk(GoalTypes::Repair);
    HudGoal* goals[3] = {AddGoal(*chunk), AddGoal(*chunk), AddGoal(*chunk)};
    manager->SetCurrentChunk(chunk);
    EXPECT_TRUE(repairRoot->ActiveSelf());
    EXPECT_FALSE(killRoot->ActiveSelf());
    EXPECT_EQ(repairLabel->GetText(), "3 / 3");
    // The label shows goals left over all goals, so one done turns 3 / 3 into 2 / 3.
    goals[1]->complete.SetValue(true);
    EXPECT_EQ(repairLabel->GetText(), "2 / 3");
}

// The kill counter moves with the living enemies of the current chunk only: after a second Kill
// chunk the first chunk's list must not write into it any more.
TEST_F(HudWidgetsTest, KillCounterShowsEnemiesSpawnedBeforeTheChunkBecameCurrent) {
    BuildSession();
    eng::Text* label = nullptr;
    eng::GameObject* root = nullptr;
    MakeCounter<GameObjectiveUIKills>(GoalTypes::Kill, label, root);
    Step();
    Chunk* chunk = MakeChunk(GoalTypes::Kill);
    HudSpawner* a = AddSpawner(*chunk);
    HudSpawner* b = AddSpawner(*chunk);
    a->enemies.Add(Enemy(0));  // spawned when the chunk was built, as the shipped spawners do
    b->enemies.Add(Enemy(1));
    // Both enemies are in their lists before the counter first sees the chunk, so it has to count
    // what is there and not just later additions. Killed over total: 2 minus 2 alive gives 0 / 2,
    // and after one removal 1 / 2.
    manager->SetCurrentChunk(chunk);
    EXPECT_EQ(label->GetText(), "0 / 2");
    b->enemies.Remove(Enemy(1));
    EXPECT_EQ(label->GetText(), "1 / 2");
}

TEST_F(HudWidgetsTest, KillCounterFollowsOnlyTheCurrentKillChunk) {
    BuildSession();
    eng::Text* label = nullptr;
    eng::GameObject* root = nullptr;
    auto* kills = MakeCounter<GameObjectiveUIKills>(GoalTypes::Kill, label, root);
    Step();
    Chunk* first = MakeChunk(GoalTypes::Kill);
    HudSpawner* a[4];
    for (HudSpawner*& s : a)
        s = AddSpawner(*first);
    manager->SetCurrentChunk(first);
    EXPECT_TRUE(root->ActiveSelf());
    // No enemy exists yet, so the total comes from the four spawners, with one enemy counted for
    // each.
    EXPECT_EQ(kills->TotalEnemiesCount(), 4);
    EXPECT_EQ(label->GetText(), "authored") << "the authored text stays until the first change";
    // Total 4 minus 1 alive reads as 3 killed until the other spawners have filled their lists.
    a[0]->enemies.Add(Enemy(0));
    EXPECT_EQ(label->GetText(), "3 / 4") << "while enemies are still being added: total minus alive";
    for (int i = 1; i < 4; ++i)
        a[i]->enemies.Add(Enemy(i));
    EXPECT_EQ(label->GetText(), "0 / 4");
    a[2]->enemies.Remove(Enemy(2));
    EXPECT_EQ(label->GetText(), "1 / 4");

    Chunk* second = MakeChunk(GoalTypes::Kill);
    HudSpawner* b[2] = {AddSpawner(*second), AddSpawner(*second)};
    manager->SetCurrentChunk(second);
    b[0]->enemies.Add(Enemy(8));
    b[1]->enemies.Add(Enemy(9));
    EXPECT_EQ(label->GetText(), "0 / 2");
    // Enemy(0) is still in the first chunk's list, so this removal does raise a change there; a
    // subscription left over would write to the label.
    a[0]->enemies.Remove(Enemy(0));  // the old chunk's enemy dies later
    EXPECT_EQ(label->GetText(), "0 / 2") << "the old chunk must not move the counter";
    b[1]->enemies.Remove(Enemy(9));
    EXPECT_EQ(label->GetText(), "1 / 2");

    manager->SetCurrentChunk(MakeChunk(GoalTypes::Reach));
    EXPECT_FALSE(root->ActiveSelf());
}

TEST_F(HudWidgetsTest, WalletProgressAndTutorialWidgets) {
    BuildSessionWithUi();
    ASSERT_TRUE(RunUntil(GameStates::MainMenu));
    auto* menuSoft = Ui<CurrencyCounter>("Canvas/MainMenuScreen/Root/SoftCounter");
    ASSERT_NE(menuSoft, nullptr);
    model->SetIntParam(GameParams::SoftCount, 1234);
    EXPECT_EQ(
        ui->Find("Canvas/MainMenuScreen/Root/SoftCounter/Visual/Value")->GetComponent<eng::Text>()->GetText(),
        "1234");
    EXPECT_TRUE(menuSoft->IsVisible());
    auto* soft = Ui<CurrencyCounter>("Canvas/GameScreen/Root/SoftCounter");
    ASSERT_NE(soft, nullptr);
    EXPECT_FALSE(soft->IsVisible()) << "the game screen is hidden in the menu";

    // 1234 was stored while this counter was hidden, so it must read the wallet when it is shown
    // and not wait for the next change.
    ASSERT_TRUE(PlayToDraw());
    EXPECT_TRUE(soft->IsVisible());
    EXPECT_EQ(
        ui->Find("Canvas/GameScreen/Root/SoftCounter/Visual/Value")->GetComponent<eng::Text>()->GetText(),
        "1234")
        << "shown, it reads the wallet";
    auto* keys = Ui<CurrencyCounter>("Canvas/GameScreen/Root/KeysCounter");
    ASSERT_NE(keys, nullptr);
    // Unlike the coin counter, this one goes by its amount: 0 hides it, 1 shows it, and going back
    // to 0 hides it again.
    EXPECT_FALSE(keys->IsEnabled()) << "the key counter hides at zero";
    model->SetIntParam(GameParams::KeysCount, 1);
    EXPECT_TRUE(keys->IsEnabled());
    EXPECT_EQ(
        ui->Find("Canvas/GameScreen/Root/KeysCounter/Visual/Value")->GetComponent<eng::Text>()->GetText(),
        "1");
    model->SetIntParam(GameParams::KeysCount, 0);
    EXPECT_FALSE(keys->IsEnabled());
    // Cleared before the progress counter is made, so its first text cannot come from the chunk of
    // the running game.
    manager->SetCurrentChunk(nullptr);

    auto holder = eng::GameObject::CreateDetached("Progress");
    auto* text = holder->AddComponent<eng::Text>();
    auto* progress = holder->AddComponent<ProgressCounter>();
    SetField(*progress, "_label", eng::Ref<eng::Text>(text));
    Engine().ActiveScene().AddRoot(std::move(holder));
    Step();
    EXPECT_EQ(text->GetText(), "1") << "no chunk: the stored progress, 1-based";
    manager->SetCurrentChunk(MakeChunk(GoalTypes::Reach, 6));
    EXPECT_EQ(text->GetText(), "7");

    auto hint = eng::GameObject::CreateDetached("Tutorial");
    // A child for the same reason as the counters' root: the component stays active while its hint
    // is hidden.
    eng::GameObject* hintRoot = eng::GameObject::Create("Hint", &hint->Transform());
    auto* tutorial = hint->AddComponent<TutorialUI>();
    SetField(*tutorial, "_root", eng::Ref<eng::GameObject>(hintRoot));
    Engine().ActiveScene().AddRoot(std::move(hint));
    model->SetBoolParam(GameParams::TutorialEnabled, true);
    EXPECT_TRUE(hintRoot->ActiveSelf());
    model->SetBoolParam(GameParams::TutorialEnabled, false);
    EXPECT_FALSE(hintRoot->ActiveSelf());
}

}  // namespace
}  // namespace game::testing
