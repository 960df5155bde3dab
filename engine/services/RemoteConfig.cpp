/*
 * Keeps one entry per key that joins a registered default with an optional JSON override, and
 * picks between them when a value is read. Defaults and overrides may arrive in either order, so
 * both paths end in Check, which drops an override of the wrong kind once the default's kind is
 * known. The getters test the kind again, because an override for a key without a default stays
 * unchecked. A read that finds nothing usable gives 0 or empty text and logs through WarnOnce.
 */
#include "engine/services/RemoteConfig.h"

#include <charconv>
#include <fstream>
#include <limits>
#include <sstream>

#include "engine/core/Failure.h"
#include "engine/core/Log.h"

namespace eng {
namespace {

// Tells whether the number can be read as an int without loss: 2147483647 passes, 2147483648 does
// not, and neither does 3.0, which JSON parsing stores as a floating-point value.
bool IsInt(const nlohmann::json& value) {
    // Read as signed, 18446744073709551615 would pass as -1.
    if (value.is_number_unsigned())
        return value.get<std::uint64_t>() <= static_cast<std::uint64_t>(std::numeric_limits<int>::max());
    // The parser stores non-negative integers as unsigned, so what reaches this branch from a file
    // is negative.
    if (value.is_number_integer()) {
        const auto v = value.get<std::int64_t>();
        return v >= std::numeric_limits<int>::min() && v <= std::numeric_limits<int>::max();
    }
    return false;
}

// Names the value's kind for a warning. The integer test must come before is_number, which is true
// for integers as well.
std::string KindName(const nlohmann::json& value) {
    if (value.is_number_integer()) return IsInt(value) ? "an integer" : "an integer out of range";
    if (value.is_number()) return "a fractional number";
    if (value.is_string()) return "a string";
    if (value.is_boolean()) return "a boolean";
    if (value.is_null()) return "null";
    if (value.is_array()) return "a list";
    return "an object";
}

// The result is a view into the caller's text, so it is valid only as long as that text. Blank
// text gives an empty view.
std::string_view Trim(std::string_view text) {
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string_view::npos) return {};
    const auto last = text.find_last_not_of(" \t\r\n");
    return text.substr(first, last - first + 1);
}

}  // namespace

void RemoteConfig::SetDefault(std::string_view key, int value) {
    // try_emplace leaves an existing entry in place, so an override loaded before this default
    // survives and is judged by Check below.
    auto [it, added] = _entries.try_emplace(std::string(key));
    it->second.kind = Entry::Kind::Int;
    it->second.intValue = value;
    it->second.stringValue.clear();
    Check(it->first, it->second);
}

void RemoteConfig::SetDefault(std::string_view key, std::string_view value) {
    auto [it, added] = _entries.try_emplace(std::string(key));
    it->second.kind = Entry::Kind::String;
    it->second.stringValue = std::string(value);
    // The value of the other kind is cleared, so a key registered again with a new kind carries
    // nothing over.
    it->second.intValue = 0;
    Check(it->first, it->second);
}

bool RemoteConfig::LoadOverrides(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        Warn("remote config " + file.string(), "cannot be read", "every key keeps its default");
        return false;
    }
    std::stringstream text;
    text << in.rdbuf();
    return LoadOverridesFromText(text.str(), file.string());
}

bool RemoteConfig::LoadOverridesFromText(std::string_view text, std::string_view source) {
    // With exceptions off, a syntax error comes back as a discarded value. Both this and the
    // object test run before any entry is touched, so a rejected text changes nothing.
    const nlohmann::json root = nlohmann::json::parse(text, nullptr, /*allow_exceptions=*/false);
    if (root.is_discarded()) {
        Warn("remote config " + std::string(source), "not JSON", "every key keeps its default");
        return false;
    }
    if (!root.is_object()) {
        Warn("remote config " + std::string(source), "not a JSON object", "every key keeps its default");
        return false;
    }
    _source = std::string(source);
    // Overrides are merged key by key: a second load replaces the keys it names and leaves other
    // earlier overrides in force. An unknown key gets an entry of kind None, which waits for its
    // default.
    for (const auto& [key, value] : root.items()) {
        Entry& entry = _entries[key];
        entry.override = value;
        Check(key, entry);
    }
    return true;
}

// Does nothing until both the override and the default's kind are known. A mismatch is logged and
// the override erased, so the getters then reach the default. For an int default of 5, an override
// of "7" in quotes is dropped and 5 stays.
void RemoteConfig::Check(const std::string& key, Entry& entry) {
    if (!entry.override || entry.kind == Entry::Kind::None) return;
    const nlohmann::json& value = *entry.override;
    const bool fits = entry.kind == Entry::Kind::Int ? IsInt(value) : value.is_string();
    if (fits) return;
    const std::string wanted = entry.kind == Entry::Kind::Int ? "an integer" : "a string";
    const std::string fallback =
        entry.kind == Entry::Kind::Int ? std::to_string(entry.intValue) : "\"" + entry.stringValue + "\"";
    Log::Warning("remote config " + _source + ": key \"" + key + "\" should be " + wanted + " but is " +
                 KindName(value) + "; keeping the default " + fallback);
    entry.override.reset();
}

void RemoteConfig::WarnOnce(const std::string& key, const std::string& text) const {
    // insert reports whether the key was new. The set is shared by both getters, so a key warned
    // about as an int is not warned about again as a string.
    if (_warned.insert(key).second) Log::Warning(text);
}

int RemoteConfig::GetInt(std::string_view key) const {
    const auto it = _entries.find(key);
    if (it != _entries.end()) {
        const Entry& entry = it->second;
        // An override without a default has not passed Check, so its kind and range are tested
        // here before the conversion.
        if (entry.override && IsInt(*entry.override)) return entry.override->get<int>();
        if (entry.kind == Entry::Kind::Int) return entry.intValue;
    }
    WarnOnce(std::string(key),
             "remote config: no integer value for key \"" + std::string(key) + "\"; reading 0");
    return 0;
}

std::string RemoteConfig::GetString(std::string_view key) const {
    const auto it = _entries.find(key);
    if (it != _entries.end()) {
        const Entry& entry = it->second;
        if (entry.override && entry.override->is_string()) return entry.override->get<std::string>();
        if (entry.kind == Entry::Kind::String) return entry.stringValue;
    }
    WarnOnce(std::string(key),
             "remote config: no string value for key \"" + std::string(key) + "\"; reading \"\"");
    return {};
}

std::vector<int> RemoteConfig::GetIntList(std::string_view key) const {
    return ParseIntList(GetString(key), "remote config key \"" + std::string(key) + "\"");
}

// An entry may exist only because an override was loaded, hence both tests. True does not promise
// that the value is of the kind a given getter wants.
bool RemoteConfig::HasKey(std::string_view key) const {
    const auto it = _entries.find(key);
    return it != _entries.end() && (it->second.kind != Entry::Kind::None || it->second.override);
}

std::vector<int> RemoteConfig::ParseIntList(std::string_view text, std::string_view what) {
    std::vector<int> values;
    if (Trim(text).empty()) return values;
    size_t start = 0;
    // The bound includes text.size() so that an empty entry after a last comma still counts: "4,"
    // gives 4 and 0, the second with a warning.
    while (start <= text.size()) {
        const size_t comma = text.find(',', start);
        const std::string_view entry = Trim(
            text.substr(start, comma == std::string_view::npos ? std::string_view::npos : comma - start));
        int value = 0;
        const char* end = entry.data() + entry.size();
        const auto [ptr, error] = std::from_chars(entry.data(), end, value);
        // from_chars reports overflow through error and stops at the first character it cannot
        // use, so "12x" is caught by ptr != end. It takes no leading plus sign, so "+5" reads 0
        // too.
        if (entry.empty() || error != std::errc() || ptr != end) {
            Log::Warning(std::string(what) + ": entry " + std::to_string(values.size()) + " \"" +
                         std::string(entry) + "\" is not an integer; reading 0");
            value = 0;
        }
        values.push_back(value);
        if (comma == std::string_view::npos) break;
        start = comma + 1;
    }
    return values;
}

}  // namespace eng
