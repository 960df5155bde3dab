// Reading chunk documents: the entry class chosen by "Type" and "RandSpawnRot",
// member names in any letter case, defaults, and documents that cannot be read.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/assets/TextAsset.h"
#include "engine/core/Log.h"
#include "game/world/CameraPointData.h"
#include "game/world/ChunkDataReader.h"
#include "game/world/LevelObjectDataConverter.h"
#include "game/world/SpawnerData.h"

namespace game {
namespace {

// Reads level object entries and whole chunk documents from short JSON texts and checks the
// resulting objects or the problems reported. ClassOf turns an entry's runtime class back into a
// LevelObjectTypes value, so the table of entries can compare classes directly; whatever is
// neither a spawner nor a camera point counts as Simple. The remaining tests go through
// ChunkDataReader: Parse for the values read, FromAsset for the logged messages and the name given
// to the document.
LevelObjectTypes ClassOf(const LevelObjectData& data) {
    if (dynamic_cast<const SpawnerData*>(&data)) return LevelObjectTypes::Spawner;
    if (dynamic_cast<const CameraPointData*>(&data)) return LevelObjectTypes::CameraPoint;
    return LevelObjectTypes::Simple;
}

// The class built and the Type stored are checked separately because they can differ: Type 5
// builds a Simple entry that still holds 5, and RandSpawnRot alone builds a Spawner whose Type
// stays 0.
struct ClassCase {
    const char* entry;
    LevelObjectTypes expectedClass;
    int32_t storedType;
};

TEST(LevelObjectDataConverter, ChoosesTheEntryClassFromTypeAndRandSpawnRot) {
    // RandSpawnRot decides the class when Type is absent or 0. With Type 2 the entry stays a
    // CameraPoint even though the flag is true, and a null Type reads the same as a missing one.
    const ClassCase cases[] = {
        {R"({"Id": "a"})", LevelObjectTypes::Simple, 0},
        {R"({"Type": null, "Id": "a"})", LevelObjectTypes::Simple, 0},
        {R"({"Type": 0})", LevelObjectTypes::Simple, 0},
        {R"({"Type": 1})", LevelObjectTypes::Spawner, 1},
        {R"({"Type": 2})", LevelObjectTypes::CameraPoint, 2},
        {R"({"Type": 5})", LevelObjectTypes::Simple, 5},
        {R"({"Type": -3})", LevelObjectTypes::Simple, -3},
        {R"({"RandSpawnRot": true})", LevelObjectTypes::Spawner, 0},  // an older spawner entry
        {R"({"RandSpawnRot": false})", LevelObjectTypes::Simple, 0},
        {R"({"Type": 0, "RandSpawnRot": true})", LevelObjectTypes::Spawner, 0},
        {R"({"Type": 2, "RandSpawnRot": true})", LevelObjectTypes::CameraPoint, 2},
        {R"({"type": 2})", LevelObjectTypes::CameraPoint, 2},
        {R"({"randspawnrot": true})", LevelObjectTypes::Spawner, 0},
    };
    for (const ClassCase& c : cases) {
        // A fresh list for each entry, so a problem is blamed on the entry that caused it.
        std::vector<DocumentProblem> problems;
        const auto data = LevelObjectDataConverter::Read(nlohmann::json::parse(c.entry), "e", problems);
        ASSERT_NE(data, nullptr) << c.entry;
        EXPECT_EQ(ClassOf(*data), c.expectedClass) << c.entry;
        EXPECT_EQ(data->Type, c.storedType) << c.entry;
        EXPECT_TRUE(problems.empty()) << c.entry;
    }
}

TEST(ChunkDataReader, MatchesMemberNamesInAnyLetterCaseAndIgnoresUnknownOnes) {
    // The spellings vary on purpose, nested vectors and spawn entries included. "Editor" matches
    // no member checked here and must not stop the read.
    const char* text = R"({
        "levelobjects": [
            {"TYPE": 1, "id": "spawner", "MOUNTPATH": "Chunk/S", "pOs": {"x": 1, "y": 2, "z": 3},
             "randSpawnRot": true, "spawnentrydatas": [
                {"enemyname": "Rifle", "SPAWNPOINT": {"X": 4}, "waypoints": [{"z": 1}, null]}]},
            {"type": 2, "boundscenter": {"x": 1}, "BoundsSize": {"X": 14, "Y": 2, "Z": 24}}
        ],
        "SIZE": {"x": 14, "y": 24}, "startpos": {"Z": -9}, "goalType": 7,
        "useobjectnames": true, "stagestartdur": 1.5, "TAGS": ["a", "b"], "Editor": {"zoom": 3}
    })";
    std::vector<DocumentProblem> problems;
    const auto data = ChunkDataReader::Parse(text, problems);
    ASSERT_TRUE(data) << problems[0].Describe("doc");
    ASSERT_EQ(data->LevelObjects.size(), 2u);
    // The cast checks the class and gives access to the spawner's own members; data keeps
    // ownership, so the pointer is valid while data lives.
    const auto* spawner = dynamic_cast<const SpawnerData*>(data->LevelObjects[0].get());
    ASSERT_NE(spawner, nullptr);
    EXPECT_EQ(spawner->Id, "spawner");
    EXPECT_EQ(spawner->MountPath, "Chunk/S");
    EXPECT_EQ(spawner->Pos->Z, 3);
    EXPECT_TRUE(spawner->RandSpawnRot);
    ASSERT_EQ(spawner->SpawnEntryDatas.size(), 1u);
    EXPECT_EQ(spawner->SpawnEntryDatas[0].EnemyName, "Rifle");
    EXPECT_EQ(spawner->SpawnEntryDatas[0].SpawnPoint->X, 4);
    ASSERT_EQ(spawner->SpawnEntryDatas[0].WayPoints.size(), 2u);
    EXPECT_FALSE(spawner->SpawnEntryDatas[0].WayPoints[1].has_value());  // null: the zero vector
    const auto* camera = dynamic_cast<const CameraPointData*>(data->LevelObjects[1].get());
    ASSERT_NE(camera, nullptr);
    EXPECT_EQ(camera->BoundsCenter->X, 1);
    EXPECT_EQ(camera->BoundsSize->Z, 24);
    // A vector that is left out stays empty instead of becoming zero, so readers of Pos can tell
    // the two apart.
    EXPECT_FALSE(camera->Pos.has_value());
    EXPECT_EQ(data->Size->Y, 24);
    EXPECT_EQ(data->StartPos->Z, -9);
    // StartPos is present with Z alone, so its other components fall back to 0.
    EXPECT_EQ(data->StartPos->X, 0);
    EXPECT_EQ(data->GoalType, GoalTypes::Reach);
    EXPECT_TRUE(data->UseObjectNames);
    EXPECT_FLOAT_EQ(data->StageStartDur, 1.5f);
    EXPECT_EQ(data->Tags, (std::vector<std::string>{"a", "b"}));
}

TEST(ChunkDataReader, MissingMembersKeepTheirDefaults) {
    std::vector<DocumentProblem> problems;
    // An empty object is a valid document: the read succeeds and the values below are the
    // defaults.
    const auto data = ChunkDataReader::Parse("{}", problems);
    ASSERT_TRUE(data);
    EXPECT_TRUE(data->LevelObjects.empty());
    EXPECT_FALSE(data->Size.has_value());
    EXPECT_EQ(data->GoalType, GoalTypes::Kill);
    EXPECT_FALSE(data->UseObjectNames);
    EXPECT_FLOAT_EQ(data->StageStartDur, 0.5f);
}

// member is the path expected in the message, with array indexes counted from 0; "(document)"
// stands for the text as a whole.
struct BrokenCase {
    const char* text;
    const char* member;
    const char* message;
};

TEST(ChunkDataReader, AValueOfTheWrongKindIsLoggedByNameAndGivesNoChunkData) {
    // Values are not converted between kinds: "1" is no number and 1 is no boolean. 3000000000 is
    // an integer but exceeds 2147483647, so it gets its own message. In the first case entry 0 is
    // fine, yet the bad X in entry 1 still leaves the caller with no chunk data at all.
    const BrokenCase cases[] = {
        {R"({"LevelObjects": [{"Id": "a"}, {"Id": "b", "Pos": {"X": "1"}}]})", "LevelObjects[1].Pos.X",
         "expected a number, found a string"},
        {R"({"LevelObjects": [{"Type": "2"}]})", "LevelObjects[0].Type",
         "expected an integer, found a string"},
        {R"({"LevelObjects": [{"RandSpawnRot": 1}]})", "LevelObjects[0].RandSpawnRot",
         "expected a boolean, found an integer"},
        {R"({"GoalType": 7.5})", "GoalType", "expected an integer, found a number with a fraction"},
        {R"({"LevelObjects": {"Id": "a"}})", "LevelObjects", "expected an array, found an object"},
        {R"({"LevelObjects": [3]})", "LevelObjects[0]", "expected an object, found an integer"},
        {R"({"StartPos": [0, 0, 1]})", "StartPos", "expected a vector object, found an array"},
        {R"({"Tags": ["a", 2]})", "Tags[1]", "expected a string, found an integer"},
        {R"({"GoalType": 3000000000})", "GoalType", "integer out of the 32-bit range"},
        {R"({"LevelObjects": [)", "(document)", "not JSON"},
        {R"([1, 2])", "(document)", "expected an object, found an array"},
    };
    for (const BrokenCase& c : cases) {
        const eng::TextAsset asset("levels/Broken", "Broken", c.text);
        eng::LogCapture log;
        EXPECT_FALSE(ChunkDataReader::FromAsset(&asset).has_value()) << c.text;
        const std::string expected = std::string("levels/Broken.json: ") + c.member + ": " + c.message;
        // The text is matched as part of a logged line, so "not JSON" passes with the parser's
        // details after it.
        EXPECT_EQ(log.Count(eng::LogLevel::Error, expected), 1) << c.text << "\nexpected: " << expected;
    }
}

TEST(ChunkDataReader, TheDocumentIsNamedAfterItsAssetAndAMissingAssetGivesNothing) {
    const eng::TextAsset asset("levels/world1/Chunk_3", "Chunk_3", R"({"Name": "Authored"})");
    const auto data = ChunkDataReader::FromAsset(&asset);
    ASSERT_TRUE(data);
    // The asset's name replaces the "Name" written in the document.
    EXPECT_EQ(data->Name, "Chunk_3");
    // Capturing starts after the successful read, so the empty log below speaks for the null asset
    // alone: it yields no data and no error.
    eng::LogCapture log;
    EXPECT_FALSE(ChunkDataReader::FromAsset(nullptr).has_value());
    EXPECT_TRUE(log.Entries().empty());
}

}  // namespace
}  // namespace game
