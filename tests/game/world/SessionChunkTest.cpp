// The session's chunk side over the shipped configuration: the chunk of the
// current progress, its goals driving LevelCleared, the start marker, the
// navigation mesh following the chunk and a document played instead of the
// level set's.
#include <gtest/gtest.h>

#include "game/actors/Player.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "SessionFixture.h"
#include "engine/assets/TextAsset.h"
#include "engine/core/Fields.h"
#include "engine/core/Log.h"
#include "engine/nav/NavMeshBuilder.h"
#include "engine/storage/Prefs.h"
#include "game/core/GameManager.h"
#include "game/core/GameModel.h"
#include "game/world/FinishPoint.h"
#include "game/world/GameLocalNavMeshBuilder.h"

namespace game::test {
namespace {

class SessionChunkTest : public SessionTest {};

TEST_F(SessionChunkTest, TheMainMenuBuildsTheChunkOfTheCurrentProgressUnderTheManager) {
    BuildScene();
    Chunk* chunk = Current();
    ASSERT_NE(chunk, nullptr);
    EXPECT_EQ(manager->CurrentChunkName(), "Chunk_Tutorial_0");
    EXPECT_EQ(chunk->GameObject().Transform().Parent(), &manager->Transform());
    EXPECT_EQ(chunk->GoalType(), GoalTypes::Tutorial);
    EXPECT_NE(chunk->GetFinishPoint(), nullptr);
    // With a soldier the focus follows him; without one it is the chunk's position.
    Player* player = manager->CurrentPlayer().Value().Get();
    EXPECT_EQ(manager->GetGameFocusPosition(),
              player ? player->Transform().Position() : eng::Vector3::Zero());
    // The chunk stands at the origin here, so the point comes back unchanged.
    EXPECT_EQ(manager->ChunkRelative({1, 0, 2}), eng::Vector3(1, 0, 2));

    // Changing the progress does not replace the chunk by itself in this test; CleanupGame builds
    // the one for the new value, so the order matters.
    GameModel::Instance()->SetIntParam(GameParams::GameProgress, 3);
    manager->CleanupGame();
    EXPECT_EQ(manager->CurrentChunkName(), "Chunk_Level_3");
    EXPECT_TRUE(chunk->IsDestroyed());
    // The old chunk has to be out of the manager's hierarchy as soon as CleanupGame returns, as no
    // frame is stepped in between.
    EXPECT_EQ(manager->GameObject().GetComponentsInChildren<Chunk>().size(), 1u);
}

TEST_F(SessionChunkTest, LevelClearedFollowsTheChunksGoalsAndWinsTheStageInPlay) {
    BuildScene();
    // Records every value sent, because the final value alone would not show that the level was
    // ever cleared. Only the true ones are counted later.
    std::vector<bool> cleared;
    auto sub = manager->LevelCleared().Subscribe([&](const bool& c) { cleared.push_back(c); });
    manager->SetGameState(GameStates::Game);
    MakePlayer(Current()->GetFinishPoint()->Transform().Position());
    // Stops as soon as play ends. The limit of 90 frames, 1.5 seconds, turns a goal that is never
    // met into a failed expectation instead of an endless loop.
    for (int i = 0; i < 90 && manager->GameState().Value() == GameStates::Game; ++i)
        Step(1);
    EXPECT_TRUE(Current()->GoalsIsComplete().Value());
    // Cleared once; the win resets it from inside the manager's own handling of that change.
    EXPECT_EQ(std::count(cleared.begin(), cleared.end(), true), 1);
    EXPECT_FALSE(manager->LevelCleared().Value());
    EXPECT_EQ(manager->GameState().Value(), GameStates::StageComplete);
    // Has to hold before the next line reads through the optional.
    ASSERT_TRUE(manager->LevelFinishResultValue().Value().has_value());
    EXPECT_EQ(manager->LevelFinishResultValue().Value()->ResultType, LevelResultTypes::Win);
}

TEST_F(SessionChunkTest, GoalsMetOutsidePlayMarkTheLevelClearedWithoutCompletingIt) {
    BuildScene();
    // The soldier stands on the finish, but play was never started, so meeting the goal must leave
    // the main menu in place.
    MakePlayer(Current()->GetFinishPoint()->Transform().Position());
    Step(60);
    EXPECT_TRUE(manager->LevelCleared().Value());
    EXPECT_EQ(manager->GameState().Value(), GameStates::MainMenu);
    manager->CleanupGame();  // a new chunk: its goals are not met
    EXPECT_FALSE(manager->LevelCleared().Value());
}

TEST_F(SessionChunkTest, LevelStartShowsTheStartMarkerAtTheChunksStart) {
    BuildScene();
    EXPECT_EQ(manager->StartPointMarker(), nullptr);
    manager->StartPlay();  // without a fade screen the fades complete at once
    eng::GameObject* marker = manager->StartPointMarker();
    ASSERT_NE(marker, nullptr);
    EXPECT_TRUE(marker->ActiveInHierarchy());
    EXPECT_EQ(marker->Transform().Position(), Current()->StartPositionWorld());
    // Pins the tutorial's own start, so the comparison above cannot pass with both positions at
    // the origin.
    EXPECT_EQ(Current()->StartPositionWorld(), eng::Vector3(0, 0, -7));
}

TEST_F(SessionChunkTest, TheNavigationMeshFollowsTheCurrentChunkWithOneBuildPerChunk) {
    BuildScene();
    GameLocalNavMeshBuilder* local = manager->GetNavMeshBuilder();
    ASSERT_NE(local, nullptr);
    eng::NavMeshBuilder& builder = local->Builder();
    // Compares addresses: the builder must track this very transform, not merely one at the same
    // place.
    EXPECT_EQ(&builder.TrackedTransform(), &Current()->Transform());
    // Counted from here, so the builds made while the scene was set up do not matter.
    const int builds = builder.BuildCount();
    manager->CleanupGame();
    Step(2);
    EXPECT_EQ(builder.BuildCount(), builds + 1);
    // Current() now answers the new chunk, so the builder must have let go of the old one's
    // transform.
    EXPECT_EQ(&builder.TrackedTransform(), &Current()->Transform());
}

TEST_F(SessionChunkTest, AChunkOverridePlaysThatDocumentAndABrokenOneGivesAnEmptyChunk) {
    const auto file = std::filesystem::temp_directory_path() / "pathstrike_world_Override.json";
    // The stream is a temporary: the file is flushed and closed at the end of this statement,
    // before anything reads it.
    std::ofstream(file) << R"({"GoalType": 7, "StartPos": {"X": 2, "Z": -3},
        "LevelObjects": [{"Id": "finishpoint", "Pos": {"Z": 4}}, {"Id": "pillar", "Pos": {"X": 3}}]})";
    // Set before BuildScene, which already builds the first chunk from it.
    config->SetChunkOverride(file.string());
    BuildScene();
    EXPECT_EQ(manager->CurrentChunkName(), "Chunk_pathstrike_world_Override");
    EXPECT_EQ(Current()->LevelObjects().Count(), 2);
    EXPECT_EQ(Current()->StartPositionWorld(), eng::Vector3(2, 0, -3));

    // Valid JSON with a number where the id should be text. The same path is written again, so
    // CleanupGame must read the file afresh to notice.
    std::ofstream(file) << R"({"LevelObjects": [{"Id": 3}]})";
    eng::LogCapture log;
    manager->CleanupGame();
    EXPECT_EQ(log.Count(eng::LogLevel::Error, file.string() + ": LevelObjects[0].Id: expected a string"), 1);
    EXPECT_EQ(log.Count(eng::LogLevel::Error, "Chunk_: no chunk data"), 1);
    ASSERT_NE(Current(), nullptr);
    EXPECT_EQ(Current()->LevelObjects().Count(), 0);
    // Even without chunk data the chunk still gets its environment.
    EXPECT_NE(Current()->EnvironmentObject().Value(), nullptr);
    std::filesystem::remove(file);
}

TEST_F(SessionChunkTest, ProgressPicksTheTutorialThenTheLevelsByName) {
    const char* expected[] = {"Tutorial_0", "Level_1", "Level_2", "Level_3", "Level_4", "Level_5"};
    for (int progress = 0; progress < 6; ++progress) {
        const auto data = config->GetChunkConfigByProgress(progress);
        ASSERT_TRUE(data) << progress;
        EXPECT_EQ(data->Name, expected[progress]);
    }
    const auto past = config->GetChunkConfigByProgress(17);
    ASSERT_TRUE(past);
    EXPECT_EQ(past->Name, config->GetChunkConfigByProgress(17)->Name);  // the same level every time
}

TEST_F(SessionChunkTest, AMissingOrBrokenLevelOfTheSetIsPassedOverForTheNextThatReads) {
    // A reference into the configuration's own set, so the edits below change what
    // GetChunkConfigByProgress sees. The copy on the next line is what restores it.
    auto& levels = const_cast<LevelSet*>(config->GetCurrentLevelSet())->Levels;
    const auto shipped = levels;
    // The set keeps only a pointer to this local asset, so it must stay alive while the cases run.
    eng::TextAsset broken("levels/Level_3", "Level_3", R"({"LevelObjects": [)");
    levels[1] = {"asset:levels/Level_Missing", nullptr};  // Level_2, progress 2
    levels[2] = {"asset:levels/Level_3", &broken};        // progress 3
    const int last = static_cast<int>(levels.size());     // progress of the last level
    levels[last - 1] = {"asset:levels/Level_Gone", nullptr};

    eng::LogCapture log;
    struct Case {
        int progress;
        // Level n sits at index n - 1. Progress 2 finds Level_2 missing and Level_3 broken, so
        // Level_4 plays. The last progress finds its level gone and wraps round to Level_1, not to
        // the tutorial.
        const char* plays;
    } cases[] = {{1, "Level_1"}, {2, "Level_4"}, {3, "Level_4"}, {4, "Level_4"}, {last, "Level_1"}};
    for (const Case& c : cases) {
        const auto data = config->GetChunkConfigByProgress(c.progress);
        ASSERT_TRUE(data) << c.progress;
        EXPECT_EQ(data->Name, c.plays) << c.progress;
    }
    EXPECT_EQ(log.Count(eng::LogLevel::Warning, "the level for progress 2 is missing or does not read"), 1);
    // Two errors, as the broken document is tried once on the way from progress 2 and again for
    // progress 3.
    EXPECT_EQ(log.Count(eng::LogLevel::Error, "levels/Level_3.json: (document): not JSON"), 2);

    // With every entry unreadable, the search must end after trying them instead of going round
    // for ever.
    for (auto& level : levels)
        level = {"asset:levels/Level_Gone", nullptr};
    EXPECT_FALSE(config->GetChunkConfigByProgress(2));  // nothing reads: an empty chunk, as before
    levels = shipped;
}

}  // namespace
}  // namespace game::test
