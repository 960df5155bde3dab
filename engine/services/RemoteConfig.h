// Remotely tunable values: a key -> int or string map. The game registers each key with its
// built-in default (engine code knows no keys); an override file (a JSON object) replaces values
// by key. An override of the wrong kind for its default (a string where the default is an int, or
// the reverse), and a file that is not a JSON object, are reported as warnings naming the file and
// the key; the key then keeps its default. Overrides may be loaded before or after the defaults
// are registered: each one is checked when both are known.
#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace eng {

class RemoteConfig {
public:
    /// Registers (or replaces) a key's default.
    void SetDefault(std::string_view key, int value);
    void SetDefault(std::string_view key, std::string_view value);

    /// Reads overrides from a JSON object file; false (warned, naming the file) when the file
    /// cannot be read or is not a JSON object, and then every key keeps its default.
    bool LoadOverrides(const std::filesystem::path& file);
    /// The same from text; source names it in warnings.
    bool LoadOverridesFromText(std::string_view text, std::string_view source);

    /// The current value: the override when valid, else the default. A key that has no int value
    /// is warned about once and reads 0.
    int GetInt(std::string_view key) const;
    /// As GetInt; a key without a string value reads "".
    std::string GetString(std::string_view key) const;
    /// GetString parsed with ParseIntList.
    std::vector<int> GetIntList(std::string_view key) const;
    /// Whether a default or a valid override exists for key.
    bool HasKey(std::string_view key) const;

    /// Comma-separated decimal integers ("26, 51, 131"); blanks around entries are ignored and
    /// empty text is an empty list. An entry that is not an integer is warned about (naming what)
    /// and reads 0, so later entries keep their positions.
    static std::vector<int> ParseIntList(std::string_view text, std::string_view what = "list");

    /// Where the overrides came from ("" when none were loaded).
    const std::string& OverrideSource() const { return _source; }

private:
    struct Entry {
        enum class Kind { None, Int, String };
        Kind kind = Kind::None;  ///< Kind of the registered default.
        int intValue = 0;
        std::string stringValue;
        std::optional<nlohmann::json> override;  ///< Valid or not yet checked against a default.
    };

    void Check(const std::string& key, Entry& entry);
    void WarnOnce(const std::string& key, const std::string& text) const;

    std::map<std::string, Entry, std::less<>> _entries;
    std::string _source;
    mutable std::set<std::string, std::less<>> _warned;
};

}  // namespace eng
