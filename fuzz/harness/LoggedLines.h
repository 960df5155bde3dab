// Checks on what a reader logged for one input: the promise that every error
// names the file (and, where the reader knows it, the member) it concerns.
#pragma once

#include <string>
#include <string_view>

#include "engine/core/Log.h"

namespace fuzz {

class LoggedLines {
public:
    explicit LoggedLines(const eng::LogCapture& log) : _log(log) {}

    int Errors() const { return _log.Count(eng::LogLevel::Error); }
    /// The first error that does not start with prefix, quoted in a verdict; empty when none.
    std::string ErrorNotStartingWith(std::string_view prefix) const;
    /// The first error that is not "FILE: MEMBER: message" for file, each part non-empty; empty when none.
    std::string ErrorWithoutMember(std::string_view file) const;

private:
    const eng::LogCapture& _log;
};

}  // namespace fuzz
