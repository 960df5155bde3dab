// The small scene components that react to one value: the one-of-them
// decoration picker, showing a root by the chunk's alive enemies, and the
// navigation mesh following a transform that physics moves.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "SessionFixture.h"
#include "engine/core/Log.h"
#include "engine/math/Random.h"
#include "engine/nav/NavMeshBaker.h"
#include "engine/nav/NavMeshBuilder.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "game/world/GameLocalNavMeshBuilder.h"
#include "game/world/scene/EnableIfTutorialLevel.h"
#include "game/world/scene/EnableOnEnemiesCount.h"
#include "game/world/scene/EnableOnGameState.h"
#include "game/world/scene/OneOfThemEnabler.h"
#include "game/world/scene/RebuildNavMeshTransformChange.h"
#include "game/world/scene/RotateObject.h"
#include "tests/support/SetField.h"

using eng::test::SetField;

namespace game::test {
namespace {

// Keeps the holder inactive except inside Enable, so every Enable call is a fresh activation of
// the component and therefore one draw.
class OneOfThemEnablerTest : public WorldTest {
protected:
    /// An inactive holder with the enabler and one child per weight; a weight of
    /// kMissing leaves that entry without an object.
    OneOfThemEnabler* Make(const std::vector<int>& weights, bool doNotUsePrevious) {
        // A test may call Make more than once. The list then describes only the newest holder, so
        // indexes from an earlier one no longer apply.
        children.clear();
        holder = eng::GameObject::Create("Decor");
        // Switched off before the component is added, so the enabler does not draw until Enable
        // runs, by which time its fields are filled.
        holder->SetActive(false);
        std::vector<OneOfThemEnabler::ObjectParam> params;
        for (size_t i = 0; i < weights.size(); ++i) {
            OneOfThemEnabler::ObjectParam param;
            param.Weight = weights[i];
            if (weights[i] != kMissing) {
                eng::GameObject* child = eng::GameObject::Create("Variant" + std::to_string(i));
                child->Transform().SetParent(&holder->Transform());
                param.Object.Reset(child);
                children.push_back(child);
            } else {
                // An ordinary positive weight, so that only the absent object can be the reason
                // this entry is skipped. The negative marker itself would already rule it out by
                // weight.
                param.Weight = 5;
                // The empty slot keeps child indexes equal to weight indexes, which the expected
                // results rely on.
                children.push_back(nullptr);
            }
            params.push_back(std::move(param));
        }
        auto* enabler = holder->AddComponent<OneOfThemEnabler>();
        SetField(*enabler, "_objectParams", params);
        SetField(*enabler, "_doNotUsePrevious", doNotUsePrevious);
        return enabler;
    }
    /// Shows the holder once and answers which child is active (-1: none, -2: several).
    int Enable() {
        holder->SetActive(true);
        int active = -1;
        for (size_t i = 0; i < children.size(); ++i) {
            // The first active child sets the index, a second turns it into -2, and further ones
            // leave it at -2 because it no longer equals -1.
            if (children[i] && children[i]->ActiveSelf()) active = active == -1 ? static_cast<int>(i) : -2;
        }
        // Hidden again so that the next call is another activation. The answer was already taken
        // from the children's own flags.
        holder->SetActive(false);
        return active;
    }

    static constexpr int kMissing = -1000;
    eng::GameObject* holder = nullptr;
    std::vector<eng::GameObject*> children;
};

TEST_F(OneOfThemEnablerTest, EachEnableShowsExactlyOneAndAvoidsTheLastOneOnlyWhenAsked) {
    // A fixed seed makes the draws the same on every run, so the expectations about repeats and
    // coverage cannot fail by chance now and then.
    eng::Random::InitState(7);
    struct Case {
        const char* name;
        std::vector<int> weights;
        bool doNotUsePrevious;
        std::vector<int> allowed;  ///< Entries that may ever be shown.
        bool alternates;           ///< Two enables in a row never show the same one.
    };
    const std::vector<Case> cases = {
        {"two without repeats alternate", {1, 1}, true, {0, 1}, true},
        {"a single entry is shown every time", {1}, true, {0}, false},
        {"repeats allowed reach both", {1, 1}, false, {0, 1}, false},
        {"negative and zero weights are never drawn", {-3, 2, 0}, false, {1}, false},
        {"a missing object is skipped", {kMissing, 1, 1}, true, {1, 2}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Make(c.weights, c.doNotUsePrevious);
        std::map<int, int> shown;
        // No entry has index -1, so the first draw never counts as a repeat.
        int previous = -1;
        bool repeated = false;
        // With two equal weights and repeats allowed, 60 draws make it practically certain that
        // both entries turn up and that one of them comes twice in a row.
        for (int i = 0; i < 60; ++i) {
            const int active = Enable();
            ASSERT_GE(active, 0) << "one entry shown, never none or several";
            ++shown[active];
            repeated = repeated || active == previous;
            previous = active;
        }
        for (const auto& [index, times] : shown)
            EXPECT_NE(std::find(c.allowed.begin(), c.allowed.end(), index), c.allowed.end()) << index;
        // Together with the membership check above, equal sizes mean that the shown set is exactly
        // the allowed set, so an entry that is never reached fails as well.
        EXPECT_EQ(shown.size(), c.allowed.size());
        // Checked in both directions: alternating cases must show no repeat, the others at least
        // one. The single entry excludes the previous one too, yet must repeat, since there is
        // nothing else to show.
        EXPECT_EQ(repeated, !c.alternates && c.allowed.size() > 0);
        // This holder goes before the next case's Make overwrites the pointer to it.
        eng::Destroy(holder);
        Step(1);
    }
}

TEST_F(OneOfThemEnablerTest, WeightsSummingToZeroLogTheErrorAndChangeNothing) {
    // Neither weight can be drawn, as zero and negative ones count for nothing. The children get
    // known, different states so that any change by the enabler would be visible.
    OneOfThemEnabler* enabler = Make({0, -2}, false);
    children[0]->SetActive(true);
    children[1]->SetActive(false);
    eng::LogCapture log;
    // The answer is 0 because the first child was switched on by hand and the failed draw left it
    // so, not because it was drawn.
    EXPECT_EQ(Enable(), 0);
    EXPECT_EQ(log.Count(eng::LogLevel::Error, "OneOfThemEnabler on Decor ERROR. Weights sum is 0!!"), 1);
    // A failed draw is not remembered as the previous one.
    EXPECT_EQ(enabler->PreviousIndex(), -1);

    // The only drawable entry, excluded as the previous one, leaves nothing to draw.
    OneOfThemEnabler* excluded = Make({1, 0}, true);
    // This draw succeeds and makes entry 0 the previous one, which rules it out for the next
    // enable.
    EXPECT_EQ(Enable(), 0);
    log.Clear();
    // Switched off by hand to tell the outcomes apart: a new draw of entry 0 would answer 0, an
    // untouched set of children answers -1.
    children[0]->SetActive(false);
    EXPECT_EQ(Enable(), -1);
    EXPECT_EQ(log.Count(eng::LogLevel::Error, "Weights sum is 0!!"), 1);
    EXPECT_EQ(excluded->PreviousIndex(), 0);
}

class SceneObjectTest : public WorldTest {};

TEST_F(SceneObjectTest, TheCataloguesFanTurnsItsBladesUntilPaused) {
    // Only the presence of the component is checked on the catalogue's prototype. The turning is
    // measured below on a separate object with a known speed.
    LevelObjectBase* fan = Catalogue()->GetLevelObject("fan");
    ASSERT_NE(fan, nullptr);
    eng::Transform* bladesOfPrototype = fan->Transform().Find("Blades");
    ASSERT_NE(bladesOfPrototype, nullptr);
    EXPECT_NE(bladesOfPrototype->GameObject().GetComponent<RotateObject>(), nullptr);

    eng::GameObject* blades = eng::GameObject::Create("Blades");
    auto* rotate = blades->AddComponent<RotateObject>();
    // Ninety degrees per second about Y: the 30 frames measured below are half a second, hence 45
    // degrees.
    SetField(*rotate, "_speed", eng::Vector3(0, 90, 0));
    Step(1);  // starts
    const eng::Quaternion before = blades->Transform().Rotation();
    Step(30);
    EXPECT_NEAR(eng::Quaternion::Angle(before, blades->Transform().Rotation()), 45, 0.5f);
    rotate->IsPause = true;
    // Sampled after the pause is set and with no frame in between. Ten unpaused frames would add
    // about 15 degrees, far beyond the tolerance.
    const eng::Quaternion paused = blades->Transform().Rotation();
    Step(10);
    EXPECT_NEAR(eng::Quaternion::Angle(paused, blades->Transform().Rotation()), 0, 1e-3f);
}

class SceneSessionTest : public SessionTest {};

TEST_F(SceneSessionTest, EnemiesCountRangeZeroShowsTheRootOnlyWhileNoEnemyIsAlive) {
    BuildScene();
    const ChunkData data = Read(R"({"GoalType": 0, "Size": {"X": 14, "Y": 24}, "StartPos": {"Z": -9},
        "LevelObjects": [{"Type": 0, "Id": "spawner", "MountPath": "Chunk/spawner", "Pos": {"X": 0, "Z": 3}}]})");
    Chunk* chunk = Build(&data, &CatalogueWithSpawner(), White0());
    auto* spawner = dynamic_cast<TestSpawner*>(chunk->EnemySpawners()[0].Get());
    ASSERT_NE(spawner, nullptr);

    eng::GameObject* root = eng::GameObject::Create("Hint");
    // Starts hidden, so the first expectation can only hold if the watcher itself switched the
    // root on.
    root->SetActive(false);
    auto* watcher = eng::GameObject::Create("HintSwitch")->AddComponent<EnableOnEnemiesCount>();
    SetField(*watcher, "_enablingRoot", eng::Ref<eng::GameObject>(root));
    // Both ends of the range are included: a count of 0 lies within (0, 0), a count of 1 does not.
    SetField(*watcher, "_enemiesCountRange", eng::Vector2Int(0, 0));

    manager->SetCurrentChunk(chunk);
    EXPECT_TRUE(root->ActiveSelf()) << "before the first spawn no enemy is alive";
    // From here the alive count runs 1, 2, 1, 0. The root must stay hidden at the second 1, so a
    // removal alone does not show it. No frame is stepped, so the switch happens within the calls.
    spawner->enemies.Add(FakeEnemy(0));
    EXPECT_FALSE(root->ActiveSelf());
    spawner->enemies.Add(FakeEnemy(1));
    spawner->enemies.Remove(FakeEnemy(0));
    EXPECT_FALSE(root->ActiveSelf());
    spawner->enemies.Remove(FakeEnemy(1));
    EXPECT_TRUE(root->ActiveSelf());
}

TEST_F(SceneSessionTest, TheTransformWatcherRebuildsForABodyMovedByPhysics) {
    BuildScene();
    eng::NavMeshBuilder& builder = manager->GetNavMeshBuilder()->Builder();
    // Without the shipped tile budget every request shows as one build in its own frame.
    builder.SetTileUpdateInterval(0.0f);
    builder.SetMaxTilesPerFrame(eng::NavMeshBaker::kMaxTiles);
    eng::GameObject* platform = eng::GameObject::Create("Platform");
    platform->Transform().SetPosition({0, 30, 0});
    platform->AddComponent<eng::BoxCollider>();
    auto* body = platform->AddComponent<eng::Rigidbody>();
    // A falling body would move every frame, and the build count could never settle.
    body->SetUseGravity(false);
    // No watched transform authored: it watches its own object.
    auto* watcher = platform->AddComponent<RebuildNavMeshTransformChange>();
    EXPECT_EQ(&watcher->Watched(), &platform->Transform());
    Step(3);  // the first sight of the new object asks once; then nothing moves
    const int still = builder.BuildCount();
    Step(3);
    EXPECT_EQ(builder.BuildCount(), still);

    body->SetVelocity({1, 0, 0});  // only physics moves it from here on
    Step(3);
    EXPECT_GT(platform->Transform().Position().x, 0.01f);
    // One build for each of the three frames in which the body moved. At 1 unit per second it
    // covers about 0.05 in that time.
    EXPECT_EQ(builder.BuildCount(), still + 3);
}

TEST_F(SceneSessionTest, AnObjectListedForPlayHidesInTheMenuAndReturnsByItselfWhenPlayStarts) {
    BuildScene();  // the main menu, on the tutorial chunk
    eng::GameObject* banner = eng::GameObject::Create("PlayBanner");
    auto* byState = banner->AddComponent<EnableOnGameState>();
    SetField(*byState, "_gameStates", std::vector<GameStates>{GameStates::Game});
    eng::GameObject* hints = eng::GameObject::Create("TutorialHints");
    hints->SetActive(false);
    // The switch sits on its own object, apart from the hints it shows and hides.
    auto* byTutorial = eng::GameObject::Create("HintsSwitch")->AddComponent<EnableIfTutorialLevel>();
    SetField(*byTutorial, "_enablingRoot", eng::Ref<eng::GameObject>(hints));
    Step(1);
    EXPECT_FALSE(banner->ActiveSelf());
    manager->SetGameState(GameStates::Game);
    EXPECT_TRUE(banner->ActiveSelf()) << "the hidden object still follows the state";

    // The hints follow the chunk: shown for a tutorial, hidden for a kill level.
    const ChunkData data = Read(R"({"GoalType": 0, "Size": {"X": 14, "Y": 24}, "LevelObjects": []})");
    manager->SetCurrentChunk(Build(&data, Catalogue(), White0()));
    EXPECT_FALSE(hints->ActiveSelf());
    // Progress 0 is the tutorial, so the hints must come back after the kill level hid them.
    manager->SetCurrentChunk(manager->SpawnChunk(0, {0, 0, 40}));
    EXPECT_TRUE(hints->ActiveSelf());
}

}  // namespace
}  // namespace game::test
