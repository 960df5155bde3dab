// The caps on JSON text: size, and nesting counted outside strings only.
#include <gtest/gtest.h>

#include "engine/assets/AssetDatabase.h"
#include "engine/assets/JsonTextCaps.h"
#include "engine/core/Log.h"

namespace eng {
namespace {

// Small caps keep the texts readable. An object with two nested arrays is 3 levels and passes; one
// more array makes 4 and fails.
TEST(JsonTextCaps, NamesTheCapATextBreaks) {
    const JsonTextCaps caps{.maxBytes = 40, .maxDepth = 3};
    struct Case {
        const char* text;
        const char* problem;  ///< nullptr: within the caps.
    };
    // Sibling arrays show that closing brackets lower the depth again. An escaped quote does not
    // end a string, but "\\" does, so the brackets after it count. The last text is 7 + 32 + 2 =
    // 41 bytes.
    const Case cases[] = {
        {R"({"a": [[1]]})", nullptr},
        {R"({"a": [[[1]]]})", "nests arrays and objects deeper than the cap of 3 levels"},
        {R"([[[]],[[]],[[]]])", nullptr},
        {R"({"a": "[[[[[[{{{{"})", nullptr},
        {R"({"a": "\"[[[[", "b": "\\"})", nullptr},
        {R"({"a": "\\", "b": [[[]]]})", "nests arrays and objects deeper than the cap of 3 levels"},
        {"]]]]]]]][[[", nullptr},  // unbalanced closers are the parser's to report
        {R"({"a": "01234567890123456789012345678901"})", "is 41 bytes, over the cap of 40 bytes"},
    };
    for (const Case& c : cases) {
        const auto problem = caps.Check(c.text);
        if (!c.problem) {
            EXPECT_FALSE(problem) << c.text << ": " << problem.value_or("");
        } else {
            // Must stop the test on failure, since the next line dereferences the optional.
            ASSERT_TRUE(problem) << c.text;
            EXPECT_EQ(*problem, c.problem);
        }
    }
}

TEST(JsonTextCaps, TheDatabaseRefusesADocumentOverItsCapsNamingTheFile) {
    LogCapture log;
    // 65 opening brackets, one above the cap of 64.
    const std::string deep(AssetDatabase::kDocumentCaps.maxDepth + 1, '[');
    EXPECT_FALSE(AssetDatabase::ParseDocument(deep, "templates/Deep.json"));
    EXPECT_EQ(
        log.Count(LogLevel::Error,
                  "templates/Deep.json: (document): nests arrays and objects deeper than the cap of 64"),
        1);
    // Spaces nest nothing, so only the size cap is broken: 4 * 1024 * 1024 + 1 = 4194305.
    const std::string big(AssetDatabase::kDocumentCaps.maxBytes + 1, ' ');
    EXPECT_FALSE(AssetDatabase::ParseDocument(big, "configs/Big.json"));
    EXPECT_EQ(log.Count(LogLevel::Error, "configs/Big.json: (document): is 4194305 bytes, over the cap"), 1);
    EXPECT_TRUE(AssetDatabase::ParseDocument("// a comment\n{\"a\": [1]}", "configs/Fine.json"));
    // Still two: the accepted document, comment included, logs nothing.
    EXPECT_EQ(log.Count(LogLevel::Error), 2);
}

}  // namespace
}  // namespace eng
