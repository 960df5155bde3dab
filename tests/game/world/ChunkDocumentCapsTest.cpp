// Chunk documents beyond the caps are refused with the cap named, before any
// object is built; documents at the caps still read.
#include <gtest/gtest.h>

#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/assets/TextAsset.h"
#include "engine/core/Log.h"
#include "game/world/ChunkDataReader.h"

namespace game {
namespace {

// Generates chunk documents around the reader's caps on level objects, text size and nesting, and
// checks that it refuses or accepts them. Two helpers build the text. Over-cap cases go through
// FromAsset, which logs the problem. At-cap cases go through Parse, which hands problems back in a
// vector. The last test writes a real file for FromFile.
std::string WithLevelObjects(size_t count) {
    std::string text = R"({"Size": {"X": 20, "Y": 20}, "LevelObjects": [)";
    for (size_t i = 0; i < count; ++i) {
        if (i) text += ",";
        text += R"({"Id": "Pillar", "Pos": {"X": 1, "Z": 2}})";
    }
    return text + "]}";
}

// The outer object counts as one level, so depth - 1 arrays go inside it: Nested(3) gives
// {"Notes": [[]]}. Depth must be at least 1, since a negative count would turn into a huge string
// length.
std::string Nested(int depth) {
    return R"({"Notes": )" + std::string(depth - 1, '[') + std::string(depth - 1, ']') + "}";
}

TEST(ChunkDocumentCaps, DocumentsOverACapAreRefusedNamingTheCap) {
    struct Case {
        std::string text;
        std::string expected;
    };
    const size_t maxObjects = ChunkDataReader::kMaxLevelObjects;
    // 2001 entries take 84089 bytes, well under the size cap, so the entry cap is what trips.
    // 100000 entries break both, and the size is what gets reported. The last text never closes
    // its brackets, yet the depth message is expected rather than a parse error.
    const Case cases[] = {
        {WithLevelObjects(maxObjects + 1),
         "levels/Huge.json: LevelObjects: holds 2001 entries, over the cap of 2000 level objects"},
        {WithLevelObjects(100000),
         "levels/Huge.json: (document): is 4200047 bytes, over the cap of 1048576 bytes"},
        {Nested(ChunkDataReader::kTextCaps.maxDepth + 1),
         "levels/Huge.json: (document): nests arrays and objects deeper than the cap of 16 levels"},
        {std::string(200000, '['),
         "levels/Huge.json: (document): nests arrays and objects deeper than the cap of 16 levels"},
    };
    for (const Case& c : cases) {
        const eng::TextAsset asset("levels/Huge", "Huge", c.text);
        eng::LogCapture log;
        EXPECT_FALSE(ChunkDataReader::FromAsset(&asset).has_value()) << c.expected;
        EXPECT_EQ(log.Count(eng::LogLevel::Error, c.expected), 1) << c.expected;
        // Together with the count above, this rules out a second error about the same document.
        EXPECT_EQ(log.Count(eng::LogLevel::Error), 1) << c.expected;
    }
}

TEST(ChunkDocumentCaps, DocumentsAtTheCapsStillRead) {
    std::vector<DocumentProblem> problems;
    const auto full = ChunkDataReader::Parse(WithLevelObjects(ChunkDataReader::kMaxLevelObjects), problems);
    ASSERT_TRUE(full) << (problems.empty() ? "" : problems.front().Describe("full"));
    EXPECT_EQ(full->LevelObjects.size(), ChunkDataReader::kMaxLevelObjects);

    // Brackets inside strings are text, not nesting.
    const std::string deepInString = R"({"Name": ")" + std::string(100, '[') + R"(\"{{{"})";
    // The escaped quote must not end the string early, or the three braces after it would count as
    // nesting.
    const auto named = ChunkDataReader::Parse(deepInString, problems);
    ASSERT_TRUE(named);
    EXPECT_EQ(named->Name, std::string(100, '[') + "\"{{{");
    EXPECT_TRUE(ChunkDataReader::Parse(Nested(ChunkDataReader::kTextCaps.maxDepth), problems));
    EXPECT_TRUE(problems.empty());
}

TEST(ChunkDocumentCaps, AFileOverTheSizeCapIsRefusedBeforeItIsRead) {
    const std::filesystem::path path =
        std::filesystem::temp_directory_path() / ("huge_chunk_" + std::to_string(::getpid()) + ".json");
    {
        // The inner scope closes the stream, so the whole 1260047 bytes are on disk before
        // FromFile looks.
        std::ofstream out(path, std::ios::binary);
        out << WithLevelObjects(30000);
    }
    eng::LogCapture log;
    EXPECT_FALSE(ChunkDataReader::FromFile(path.string()).has_value());
    EXPECT_EQ(log.Count(eng::LogLevel::Error, path.string() + ": (document): is "), 1);
    EXPECT_EQ(log.Count(eng::LogLevel::Error, "over the cap of 1048576 bytes"), 1);
    std::filesystem::remove(path);
}

}  // namespace
}  // namespace game
