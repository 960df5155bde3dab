/*
 * Scans a JSON text once, without parsing it, to refuse one that is too large or too deeply
 * nested.
 */
#include "engine/assets/JsonTextCaps.h"

namespace eng {

std::optional<std::string> JsonTextCaps::Check(std::string_view text) const {
    if (text.size() > maxBytes) {
        return "is " + std::to_string(text.size()) + " bytes, over the cap of " + std::to_string(maxBytes) +
               " bytes";
    }
    int depth = 0;
    bool inString = false;
    bool escaped = false;
    for (const char c : text) {
        if (inString) {
            // In "a\"[" the backslash sets escaped, so the quote after it does not end the string
            // and the bracket stays uncounted.
            if (escaped)
                escaped = false;
            else if (c == '\\')
                escaped = true;
            else if (c == '"')
                inString = false;
            continue;
        }
        if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            // Depth is raised before the test, so at maxDepth 64 the 64th open bracket passes and
            // the 65th is refused.
            if (++depth > maxDepth) {
                return "nests arrays and objects deeper than the cap of " + std::to_string(maxDepth) +
                       " levels";
            }
        } else if (c == ']' || c == '}') {
            // Unbalanced closers are the parser's to report.
            if (depth > 0) --depth;
        }
    }
    return std::nullopt;
}

}  // namespace eng
