// One thing wrong with a level document: the member it concerns (a path such
// as "LevelObjects[2].Pos.X", or "(document)") and what is wrong with it.
#pragma once

#include <string>

namespace game {

struct DocumentProblem {
    std::string member;
    std::string message;

    /// "FILE: MEMBER: message", the form every level tool prints.
    std::string Describe(const std::string& file) const { return file + ": " + member + ": " + message; }
};

}  // namespace game
