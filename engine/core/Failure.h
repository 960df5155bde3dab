// One way to report a recoverable failure: who failed, what went wrong and
// what happens instead, with the source line, so every such log line reads
// alike and a reader can find the code. Returns the fallback so a caller can
// write `return eng::Recover(...)`. Texts the designers fixed word for word
// are logged with Log directly, not through here.
#pragma once

#include <source_location>
#include <string_view>
#include <utility>

#include "engine/core/Log.h"

namespace eng {

/// Logs "owner: problem; consequence (file:line)" at the given level.
void ReportFailure(LogLevel level, std::string_view owner, std::string_view problem,
                   std::string_view consequence,
                   std::source_location where = std::source_location::current());

/// Logs the failure as an error and hands back the fallback value.
template <class T>
T Recover(std::string_view owner, std::string_view problem, std::string_view consequence, T fallback,
          std::source_location where = std::source_location::current()) {
    ReportFailure(LogLevel::Error, owner, problem, consequence, where);
    return std::move(fallback);
}

/// Logs the failure as an error; for operations that are skipped and return nothing.
inline void Fail(std::string_view owner, std::string_view problem, std::string_view consequence,
                 std::source_location where = std::source_location::current()) {
    ReportFailure(LogLevel::Error, owner, problem, consequence, where);
}

/// Logs the failure as a warning; for authored values that were corrected.
inline void Warn(std::string_view owner, std::string_view problem, std::string_view consequence,
                 std::source_location where = std::source_location::current()) {
    ReportFailure(LogLevel::Warning, owner, problem, consequence, where);
}

}  // namespace eng
