// The level maker's loop: saving the played document rebuilds the level from
// it and starts it again; a save that does not read keeps the level in play and
// says why, naming the file and the member.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>

#include "SessionFixture.h"
#include "engine/core/Log.h"
#include "game/world/ChunkFileWatch.h"

namespace game::test {
namespace {

constexpr const char* kOneCrate = R"({"GoalType": 7, "StartPos": {"Z": -7}, "LevelObjects": [
    {"Id": "finishpoint", "Pos": {"Z": 8}}, {"Id": "crate", "Pos": {"X": 2}}]})";
constexpr const char* kThreeCrates = R"({"GoalType": 7, "StartPos": {"Z": -7}, "LevelObjects": [
    {"Id": "finishpoint", "Pos": {"Z": 8}}, {"Id": "crate", "Pos": {"X": 2}},
    {"Id": "crate", "Pos": {"X": -2}}, {"Id": "crate", "Pos": {"X": -4}}]})";
// Saved half-way through typing.
constexpr const char* kHalfTyped = R"({"GoalType": 7, "LevelObjects": [{"Id": "finishpoint", "Pos": )";

class ChunkFileWatchTest : public SessionTest {
protected:
    void SetUp() override {
        SessionTest::SetUp();
        file = std::filesystem::temp_directory_path() /
               (std::string("pathstrike_watch_") +
                ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".json");
        Save(kOneCrate);
        config->SetChunkOverride(file.string());
        BuildScene();
        watch = &engine.GetSystem<ChunkFileWatch>();
        watch->Configure({file.string(), 0.25});
        watch->SetPrinter([this](const std::string& line) { printed.push_back(line); });
        Step(30);  // the first look only notes the version in play
    }
    void TearDown() override {
        config->SetChunkOverride("");
        watch->Configure({});
        SessionTest::TearDown();
        std::filesystem::remove(file);
    }
    // Writes text and moves the modification time on, as a later save would.
    void Save(const char* text) {
        std::ofstream(file, std::ios::trunc) << text;
        const auto now = std::filesystem::file_time_type::clock::now();
        stamp = stamp == std::filesystem::file_time_type{} ? now : stamp + std::chrono::seconds(2);
        std::filesystem::last_write_time(file, std::max(stamp, now));
        stamp = std::filesystem::last_write_time(file);
    }
    int PlacedObjects() const { return static_cast<int>(Current()->LevelObjects().Count()); }

    std::filesystem::path file;
    std::filesystem::file_time_type stamp{};
    ChunkFileWatch* watch = nullptr;
    std::vector<std::string> printed;
};

TEST_F(ChunkFileWatchTest, ASaveRebuildsTheLevelFromTheDocumentAndStartsItAgain) {
    ASSERT_EQ(PlacedObjects(), 2);
    EXPECT_EQ(watch->Reloads(), 0);  // the level in play already is this version
    const Chunk* before = Current();
    int levelStarts = 0;
    eng::Subscription started =
        manager->OnLevelStartedAsObservable().Subscribe([&](const LevelData&) { ++levelStarts; });

    Save(kThreeCrates);
    Step(30);
    EXPECT_EQ(watch->Reloads(), 1);
    ASSERT_NE(Current(), nullptr);
    EXPECT_NE(Current(), before);
    EXPECT_EQ(PlacedObjects(), 4);
    EXPECT_EQ(levelStarts, 1);

    Step(30);  // nothing saved since: nothing rebuilt
    EXPECT_EQ(watch->Reloads(), 1);
}

TEST_F(ChunkFileWatchTest, ABrokenSaveKeepsTheLevelInPlayAndPrintsTheFileAndMember) {
    const Chunk* before = Current();
    const GameStates state = manager->GameState().Value();
    eng::LogCapture log;

    Save(kHalfTyped);
    Step(30);
    EXPECT_EQ(watch->Refused(), 1);
    EXPECT_EQ(watch->Reloads(), 0);
    EXPECT_EQ(Current(), before);
    EXPECT_EQ(PlacedObjects(), 2);
    EXPECT_EQ(manager->GameState().Value(), state);
    ASSERT_EQ(printed.size(), 1u);
    EXPECT_EQ(printed[0].rfind(file.string() + ": (document): not JSON: parse error at line 1", 0), 0u)
        << printed[0];
    EXPECT_EQ(log.Count(eng::LogLevel::Warning, "does not read; the level in play is kept"), 1);

    Save(kThreeCrates);  // the fix is picked up as any save is
    Step(30);
    EXPECT_EQ(watch->Reloads(), 1);
    EXPECT_EQ(PlacedObjects(), 4);
}

TEST_F(ChunkFileWatchTest, ASaveWithProblemsPrintsThemAndStillPlays) {
    Save(R"({"GoalType": 7, "StartPos": {"Z": -7}, "LevelObjects": [
        {"Id": "finishpoint", "Pos": {"Z": 8}}, {"Id": "crate", "Pos": {"X": 2}}, {"Id": "crat"}]})");
    Step(30);
    EXPECT_EQ(watch->Reloads(), 1);
    ASSERT_FALSE(printed.empty());
    EXPECT_EQ(printed[0], file.string() + ": LevelObjects[2].Id: unknown id 'crat' (not in the catalogue)");
    EXPECT_EQ(PlacedObjects(), 2);
}

}  // namespace
}  // namespace game::test
