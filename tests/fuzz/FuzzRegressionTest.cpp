// Every input a fuzz run found wrongly handled is kept in fuzz/regressions and
// read here by the same harness on each ordinary test run, together with the
// shipped files that seed the fuzzers (which must of course pass).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "fuzz/harness/FuzzTargets.h"

namespace fuzz {
namespace {

namespace fs = std::filesystem;

std::vector<fs::path> FilesUnder(const fs::path& folder) {
    std::vector<fs::path> files;
    if (!fs::exists(folder)) return files;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        if (entry.is_regular_file()) files.push_back(entry.path());
    }
    std::sort(files.begin(), files.end());
    return files;
}

std::string Contents(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

/// Runs harness over every file of the folders; returns how many were read.
size_t RunAll(Verdict (*harness)(std::string_view), const std::vector<fs::path>& folders) {
    size_t read = 0;
    for (const fs::path& folder : folders) {
        for (const fs::path& file : FilesUnder(folder)) {
            const Verdict verdict = harness(Contents(file));
            EXPECT_EQ(verdict, "") << file;
            ++read;
        }
    }
    return read;
}

const fs::path kSource = PATHSTRIKE_SOURCE_DIR;
const fs::path kRegressions = kSource / "fuzz" / "regressions";
const fs::path kAssets = kSource / "assets";

TEST(FuzzRegressions, ChunkDocuments) {
    EXPECT_GE(RunAll(ChunkDocument, {kRegressions / "chunk_document", kAssets / "levels"}), 17u);
}

TEST(FuzzRegressions, TemplatesAndConfigurations) {
    EXPECT_GT(RunAll(ContentDocument,
                     {kRegressions / "content_document", kAssets / "templates", kAssets / "configs"}),
              50u);
}

TEST(FuzzRegressions, RemoteConfigOverrides) {
    EXPECT_GE(RunAll(RemoteConfigOverrides, {kRegressions / "remote_config", kAssets / "publisher"}), 1u);
}

TEST(FuzzRegressions, StoredSettings) {
    EXPECT_GE(RunAll(StoredSettings, {kRegressions / "stored_settings"}), 1u);
}

}  // namespace
}  // namespace fuzz
