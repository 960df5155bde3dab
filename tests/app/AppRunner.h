// Starts the built game executable as a player or a script would.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "tests/engine/storage/ScratchDir.h"

namespace app::test {

struct RunResult {
    int exitCode = -1;  ///< -1 when the process did not exit normally
    std::string out;
    std::string err;
};

/// Runs the executable with args, its output captured in files in folder; env adds or
/// replaces environment entries (an empty value removes one).
RunResult RunPathstrike(const eng::test::ScratchDir& folder, const std::vector<std::string>& args,
                        const std::map<std::string, std::string>& env = {});

}  // namespace app::test
