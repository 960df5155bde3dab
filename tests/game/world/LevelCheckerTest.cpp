// The level makers' check: every shipped level passes; each kind of problem is
// named by member; and the game executable's --check-levels reports files and
// members and exits 1 on a broken copy.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "WorldFixture.h"
#include "game/core/GameManagerConfig.h"
#include "game/world/LevelChecker.h"

// Tests the level checker in process, by handing level JSON to LevelChecker and matching the
// member path and message that come back, and from outside, by running the game executable as a
// child process. Many documents of the problem table are made by adding entries after a finish
// point. The child's output goes to files in a per-test temporary folder and is read once the
// process has ended. The declaration below lets the child be given this process's environment.
extern char** environ;

namespace game::test {
namespace {

class LevelCheckerTest : public WorldTest {
protected:
    GameManagerConfig& Config() { return *assets->Get<GameManagerConfig>("configs/GameManagerConfig"); }
    // Leaves the fourth argument of CheckText at its default; the rule for the first level needs a
    // direct call with true.
    std::vector<DocumentProblem> Check(const std::string& text) {
        return LevelChecker::CheckText(text, Catalogue(), White0());
    }
};

TEST_F(LevelCheckerTest, EveryShippedLevelPasses) {
    const auto problems = LevelChecker::CheckLevelSets(*assets, Config());
    for (const auto& p : problems)
        ADD_FAILURE() << p.Describe();
    EXPECT_TRUE(problems.empty());
    ASSERT_FALSE(Config()._levelSets.empty());
    const LevelSet& set = *Config()._levelSets[0];
    EXPECT_EQ(set.TutorialLevels.size(), 1u);
    EXPECT_GE(set.Levels.size(), 5u);
}

// One row of the problem table. It holds bare pointers, so a document built at run time must be
// kept in a std::string that outlives the table. The member must match exactly, the message only
// in part.
struct ProblemCase {
    const char* name;
    const char* text;
    const char* member;
    const char* message;  ///< A fragment of the message.
};

TEST_F(LevelCheckerTest, EachKindOfProblemNamesItsMember) {
    // Takes index 0 in each document made by doc, so the entry under test is LevelObjects[1].
    const char* finish = R"({"Id": "finishpoint", "Pos": {"Z": 9}})";
    // The rest must bring its own leading comma. An empty rest still gives valid JSON.
    auto doc = [&](const std::string& rest) {
        return std::string(R"({"GoalType": 7, "LevelObjects": [)") + finish + rest + "]}";
    };
    const std::string unknown = doc(R"(, {"Id": "wall3", "Pos": {"X": 1}})");
    const std::string missingId = doc(R"(, {"Pos": {"X": 1}})");
    const std::string kind = doc(R"(, {"Type": 2, "Id": "wall4"})");
    const std::string badType = doc(R"(, {"Type": 9, "Id": "wall4"})");
    const std::string offGround = doc(R"(, {"Id": "pillar", "Pos": {"X": 7.5, "Z": 3}})");
    const std::string wrongValue = doc(R"(, {"Id": "pillar", "Rot": {"Y": "90"}})");
    // The first name is spelled right and the second is not, so the expected path ends in
    // SpawnEntryDatas[1]: the check must go through the list and report the index of the bad
    // entry.
    const std::string unknownEnemy = doc(
        R"(, {"Type": 1, "Id": "enemyspawner", "SpawnEntryDatas": [{"EnemyName": "Rifleman"}, {"EnemyName": "Rifelman"}]})");
    const std::string namelessEnemy = doc(R"(, {"Type": 1, "Id": "bossspawner", "SpawnEntryDatas": [{}]})");
    // Two long walls close the field at Z 4, between the start and everything beyond.
    const char* barrier =
        R"({"Id": "wall8", "Pos": {"X": -3, "Z": 4}}, {"Id": "wall8", "Pos": {"X": 3, "Z": 4}})";
    const std::string walledFinish = doc(std::string(", ") + barrier);
    const std::string twoFinishes = doc(R"(, {"Id": "finishpoint", "Pos": {"Z": -5}})");
    // The walls come first here and take indices 0 and 1, so the finish is 2 and the repair zone
    // 3. The finish at Z -5 is on the near side of the walls; the zone at Z 8 is cut off.
    const std::string walledZone =
        std::string(R"({"GoalType": 2, "LevelObjects": [)") + barrier +
        R"(, {"Id": "finishpoint", "Pos": {"Z": -5}}, {"Id": "repairzone", "Pos": {"Z": 8}}]})";
    // The expected message says 1.45 m for a start at Y 1.5, so the height is measured from
    // walkable ground at about Y 0.05, not from zero.
    const std::string hoveringStart =
        R"({"GoalType": 7, "StartPos": {"Y": 1.5}, "LevelObjects": [)" + std::string(finish) + "]}";
    const std::string skyStart =
        R"({"GoalType": 7, "StartPos": {"Y": 6}, "LevelObjects": [)" + std::string(finish) + "]}";
    // Serves two rows: the mine at index 1 and the spawner at index 2 must both be reported, so
    // the check may not stop at the first dangerous object.
    const std::string dangerousTutorial =
        R"({"GoalType": 8, "LevelObjects": [)" + std::string(finish) +
        R"(, {"Id": "mine", "Pos": {"X": 3}}, {"Id": "enemyspawner", "Type": 1, "SpawnEntryDatas": [{"EnemyName": "Rifleman"}]}]})";
    const ProblemCase cases[] = {
        {"not JSON", R"({"GoalType": 7,)", "(document)", "not JSON"},
        {"wrong kind", wrongValue.c_str(), "LevelObjects[1].Rot.Y", "expected a number, found a string"},
        {"unknown id", unknown.c_str(), "LevelObjects[1].Id", "unknown id 'wall3' (not in the catalogue)"},
        {"missing id", missingId.c_str(), "LevelObjects[1].Id", "missing"},
        {"unknown enemy", unknownEnemy.c_str(), "LevelObjects[1].SpawnEntryDatas[1].EnemyName",
         "unknown enemy 'Rifelman' (not in the catalogue's enemies)"},
        {"nameless enemy", namelessEnemy.c_str(), "LevelObjects[1].SpawnEntryDatas[0].EnemyName", "missing"},
        {"entry of another kind", kind.c_str(), "LevelObjects[1].Type",
         "read as CameraPoint data, but 'wall4' is a Simple level object"},
        {"unknown type", badType.c_str(), "LevelObjects[1].Type", "unknown level object type 9"},
        {"no finish", R"({"GoalType": 7, "LevelObjects": [{"Id": "wall4"}]})", "LevelObjects",
         "no finish point"},
        {"reach without goal objects", R"({"GoalType": 7, "LevelObjects": []})", "GoalType",
         "Reach, but no goal object can complete it"},
        {"kill without spawners", R"({"GoalType": 0, "LevelObjects": [{"Id": "finishpoint"}]})", "GoalType",
         "Kill, but no enemy spawner can complete it"},
        {"unknown goal", R"({"GoalType": 12, "LevelObjects": [{"Id": "finishpoint"}]})", "GoalType",
         "unknown goal type 12"},
        {"entry off the ground", offGround.c_str(), "LevelObjects[1].Pos",
         "(7.5, 0, 3) is off the ground of White_0"},
        {"start off the ground",
         R"({"GoalType": 7, "StartPos": {"Z": -13}, "LevelObjects": [{"Id": "finishpoint"}]})", "StartPos",
         "(0, 0, -13) is off the ground of White_0"},
        {"finish behind a wall", walledFinish.c_str(), "LevelObjects[0].Pos",
         "'finishpoint' cannot be reached from the start on the navigation mesh (the soldier gets no closer "
         "than"},
        {"finish behind a wall, the player's view", walledFinish.c_str(), "LevelObjects[0].Pos",
         "so no stroke reaches the finish and the player draws for ever"},
        {"two finishes", twoFinishes.c_str(), "LevelObjects[1].Id",
         "a second finish point (the first is LevelObjects[0]); the soldier reaches one and the level never "
         "ends"},
        {"goal zone behind a wall", walledZone.c_str(), "LevelObjects[3].Pos",
         "'repairzone' cannot be reached from the start on the navigation mesh"},
        {"start above the ground", hoveringStart.c_str(), "StartPos",
         "(0, 1.5, 0) is 1.45 m above the walkable ground under it"},
        {"start high in the air", skyStart.c_str(), "StartPos",
         "(0, 6, 0) is not on walkable ground (no navigation mesh within 2 m)"},
        {"mine in the tutorial", dangerousTutorial.c_str(), "LevelObjects[1].Id",
         "'mine' can hurt the soldier, but a Tutorial level must not be lost"},
        {"enemies in the tutorial", dangerousTutorial.c_str(), "LevelObjects[2].Id",
         "'enemyspawner' can hurt the soldier"},
        {"names", R"({"UseObjectNames": true, "GoalType": 7, "LevelObjects": [{"Id": "finishpoint"}]})",
         "LevelObjects[0].Id", "unknown name 'finishpoint'"},
    };
    for (const ProblemCase& c : cases) {
        SCOPED_TRACE(c.name);
        const auto problems = Check(c.text);
        bool found = false;
        // One matching problem is enough and others are allowed, because a document can bring more
        // than one report, as the dangerous tutorial does.
        for (const DocumentProblem& p : problems)
            found = found || (p.member == c.member && p.message.find(c.message) != std::string::npos);
        EXPECT_TRUE(found) << "expected " << c.member << ": " << c.message << "; got "
                           << (problems.empty() ? "nothing" : problems[0].Describe("doc"));
    }
    // The control case: the bare document has no problems, so those found in the rows built on it
    // come from what was added.
    EXPECT_TRUE(Check(doc("")).empty());
    // The first level of a progression must not be lost, whatever its goal.
    const std::string minedReach = doc(R"(, {"Id": "mine", "Pos": {"X": 3}})");
    EXPECT_TRUE(Check(minedReach).empty());
    bool told = false;
    // The same text with the first-level flag set. The message is compared whole here, as its
    // ending differs from the Tutorial one.
    for (const DocumentProblem& p : LevelChecker::CheckText(minedReach, Catalogue(), White0(), true))
        told = told || (p.member == "LevelObjects[1].Id" &&
                        p.message == "'mine' can hurt the soldier, but the first level must not be lost");
    EXPECT_TRUE(told);
    // The walls alone, with the finish on the start's side, are a sound level: only the way is judged.
    const std::string wallsBeforeFinish =
        std::string(R"({"GoalType": 7, "LevelObjects": [{"Id": "finishpoint", "Pos": {"Z": -6}}, )") +
        barrier + "]}";
    for (const DocumentProblem& p : Check(wallsBeforeFinish))
        ADD_FAILURE() << p.Describe("walls before the finish");
}

// ---- The game executable ---------------------------------------------------------------------

struct RunResult {
    // Stays -1 when the child could not be started or was ended by a signal, so neither can pass
    // for the exit codes 0 and 1 that the tests expect.
    int exitCode = -1;
    std::string out;
};

// A missing file gives an empty string, not an error, so a check that some text is absent says
// something only together with the exit code.
std::string ReadAll(const std::filesystem::path& path) {
    std::ifstream file(path);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

// Runs the executable and blocks until it ends, with no time limit. The output files are replaced
// on each run, so read stderr.txt before starting another run in the same folder.
RunResult RunPathstrike(const std::filesystem::path& folder, std::vector<std::string> args) {
    const auto outPath = folder / "stdout.txt";
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_addopen(&files, 1, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    // The path is a temporary, which works because posix_spawn_file_actions_addopen copies the
    // string.
    posix_spawn_file_actions_addopen(&files, 2, (folder / "stderr.txt").c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0644);
    // Must come before the pointers are collected: inserting moves the strings, which would leave
    // pointers already in argv dangling.
    args.insert(args.begin(), PATHSTRIKE_EXECUTABLE);
    std::vector<char*> argv;
    for (auto& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    RunResult run;
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, argv[0], &files, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&files);
    if (spawned != 0) return run;
    int status = 0;
    waitpid(pid, &status, 0);
    if (WIFEXITED(status)) run.exitCode = WEXITSTATUS(status);
    run.out = ReadAll(outPath);
    return run;
}

class CheckLevelsCommand : public ::testing::Test {
protected:
    void SetUp() override {
        // The test's name is part of the path, so different tests of this fixture running side by
        // side do not share files. Anything left by an aborted run is removed before the folder is
        // made.
        folder = std::filesystem::temp_directory_path() /
                 ("pathstrike_check_levels_" +
                  std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder / "data");
    }
    void TearDown() override { std::filesystem::remove_all(folder); }
    // Level files go after --check-levels. With none given, the run covers the shipped levels.
    std::vector<std::string> Args(std::vector<std::string> extra) {
        std::vector<std::string> args{"--headless", "--data-dir", (folder / "data").string(),
                                      "--check-levels"};
        args.insert(args.end(), extra.begin(), extra.end());
        return args;
    }
    std::filesystem::path folder;
};

TEST_F(CheckLevelsCommand, PassesOnEveryShippedLevel) {
    const RunResult run = RunPathstrike(folder, Args({}));
    EXPECT_EQ(run.exitCode, 0) << run.out << ReadAll(folder / "stderr.txt");
    // A problem is printed as file, member and message joined by a colon and a space, so output
    // without that pair holds no problem line.
    EXPECT_EQ(run.out.find(": "), std::string::npos) << run.out;
}

TEST_F(CheckLevelsCommand, FailsOnABrokenCopyNamingTheFileAndTheMember) {
    const std::filesystem::path levels = std::filesystem::path(PATHSTRIKE_ASSETS_DIR) / "levels";
    std::string text = ReadAll(levels / "Level_2.json");
    const auto at = text.find("\"wall8\"");
    ASSERT_NE(at, std::string::npos);
    // Seven characters cover wall8 and its two quotes. Only the first occurrence changes, and the
    // index 2 expected below is that entry's place in the shipped Level_2, so reordering that file
    // breaks this test.
    text.replace(at, 7, "\"wall9\"");
    const auto broken = folder / "Level_2_broken.json";
    // The temporary stream closes at the end of this statement, so the file is complete before the
    // child opens it.
    std::ofstream(broken) << text;
    const auto good = levels / "Level_1.json";

    const RunResult run = RunPathstrike(folder, Args({good.string(), broken.string()}));
    EXPECT_EQ(run.exitCode, 1) << ReadAll(folder / "stderr.txt");
    EXPECT_NE(
        run.out.find(broken.string() + ": LevelObjects[2].Id: unknown id 'wall9' (not in the catalogue)"),
        std::string::npos)
        << run.out;
    EXPECT_EQ(run.out.find(good.string()), std::string::npos) << run.out;
}

// --chunk: the checker speaks before the level is played, and a document that does not read is refused
// instead of being played as an empty field.
TEST_F(CheckLevelsCommand, ChunkPrintsTheProblemsFirstAndRefusesADocumentThatDoesNotRead) {
    const auto walled = folder / "walled.json";
    std::ofstream(walled) << R"({"GoalType": 7, "StartPos": {"Z": -7}, "LevelObjects": [
        {"Id": "finishpoint", "Pos": {"Z": 8}},
        {"Id": "wall8", "Pos": {"X": -3, "Z": 3}}, {"Id": "wall8", "Pos": {"X": 3, "Z": 3}}]})";
    const auto broken = folder / "broken.json";
    std::ofstream(broken) << R"({"GoalType": 7, "LevelObjects": [{"Id": "finishpoint")";
    const std::vector<std::string> play{"--headless", "--data-dir", (folder / "data").string(), "--frames",
                                        "5"};

    std::vector<std::string> args = play;
    args.insert(args.end(), {"--chunk", walled.string()});
    RunResult run = RunPathstrike(folder, args);
    // Problems in a document that reads are printed but do not stop the run: the walled level
    // still exits 0.
    EXPECT_EQ(run.exitCode, 0) << ReadAll(folder / "stderr.txt");
    // Position 0, not just present: the report must be the first thing on standard output.
    EXPECT_EQ(run.out.find(walled.string() +
                           ": LevelObjects[0].Pos: 'finishpoint' cannot be reached from the start"),
              0u)
        << run.out;

    args = play;
    args.insert(args.end(), {"--chunk", broken.string()});
    run = RunPathstrike(folder, args);
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.out.find(broken.string() + ": (document): not JSON: parse error at line 1"), 0u) << run.out;
    // Refused before the game starts: no scene was loaded.
    EXPECT_EQ(ReadAll(folder / "stderr.txt").find("GameState changed"), std::string::npos);
}

}  // namespace
}  // namespace game::test
