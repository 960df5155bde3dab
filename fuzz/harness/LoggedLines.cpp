/*
 * Scans the captured entries in order, skips those that are not errors and returns the first one
 * that breaks the expected shape as a ready verdict.
 */
#include "fuzz/harness/LoggedLines.h"

namespace fuzz {

std::string LoggedLines::ErrorNotStartingWith(std::string_view prefix) const {
    for (const eng::LogEntry& entry : _log.Entries()) {
        if (entry.level == eng::LogLevel::Error && !std::string_view(entry.text).starts_with(prefix))
            return "an error that does not name " + std::string(prefix) + ": " + entry.text;
    }
    return {};
}

std::string LoggedLines::ErrorWithoutMember(std::string_view file) const {
    const std::string prefix = std::string(file) + ": ";
    for (const eng::LogEntry& entry : _log.Entries()) {
        if (entry.level != eng::LogLevel::Error) continue;
        const std::string_view text = entry.text;
        const size_t member = text.starts_with(prefix) ? prefix.size() : std::string_view::npos;
        // For file "a.json" the text "a.json: Size: bad" gives member 8 and message 12, and 14 is
        // below the length 17, so it passes. Equal positions mean an empty member.
        const size_t message = member == std::string_view::npos ? member : text.find(": ", member);
        if (member == std::string_view::npos || message == std::string_view::npos || message == member ||
            message + 2 >= text.size()) {
            return "an error that is not \"" + prefix + "MEMBER: message\": " + entry.text;
        }
    }
    return {};
}

}  // namespace fuzz
