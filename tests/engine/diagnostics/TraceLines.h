// Test helper: the lines of a trace file, each parsed as JSON; a line that is
// not a JSON object fails the current test.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace eng::test {

inline std::vector<nlohmann::json> ReadTraceLines(const std::filesystem::path& path) {
    std::vector<nlohmann::json> lines;
    std::ifstream in(path);
    for (std::string text; std::getline(in, text);) {
        lines.push_back(nlohmann::json::parse(text, nullptr, false));
        EXPECT_TRUE(lines.back().is_object()) << "not a JSON object: " << text;
    }
    return lines;
}

}  // namespace eng::test
