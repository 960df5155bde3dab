// Limits on a JSON text checked before it is parsed, so a document made by
// mistake (or on purpose) too large or too deeply nested is refused with a
// clear reason instead of taking the memory, the stack or minutes of the
// frame that reads it.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace eng {

struct JsonTextCaps {
    /// Largest text accepted. [Limit: >= 1] [Units: bytes]
    size_t maxBytes = 4u << 20;
    /// Deepest nesting of arrays and objects accepted; the top value is depth 1. [Limit: >= 1]
    int maxDepth = 64;

    /// Why text breaks a cap ("is 5000000 bytes, over the cap of 4194304 bytes"), naming the
    /// cap; nullopt when it keeps to both. Only brackets outside strings count towards depth.
    std::optional<std::string> Check(std::string_view text) const;
};

}  // namespace eng
