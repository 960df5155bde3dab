#include "engine/core/Failure.h"

#include <string>

namespace eng {

namespace {

/// The path below the source tree: "engine/physics/Rigidbody.cpp" rather than where the tree was checked out.
/// A compiler cache that shares objects between checkouts hands the compiler paths relative to the build
/// folder ("../../engine/..."), so leading "../" and "./" steps go as well.
std::string_view ShortFileName(std::string_view file) {
    constexpr std::string_view root = ENG_SOURCE_ROOT;
    if (file.substr(0, root.size()) == root) file.remove_prefix(root.size());
    while (true) {
        if (file.starts_with("../")) {
            file.remove_prefix(3);
        } else if (file.starts_with("./")) {
            file.remove_prefix(2);
        } else {
            return file;
        }
    }
}

}  // namespace

void ReportFailure(LogLevel level, std::string_view owner, std::string_view problem,
                   std::string_view consequence, std::source_location where) {
    std::string text;
    text.reserve(owner.size() + problem.size() + consequence.size() + 64);
    text.append(owner).append(": ").append(problem);
    if (!consequence.empty()) text.append("; ").append(consequence);
    text.append(" (")
        .append(ShortFileName(where.file_name()))
        .append(":")
        .append(std::to_string(where.line()));
    text.append(")");
    Log::Write(level, text);
}

}  // namespace eng
