/*
 * Checks that tunable values read from an override text come from that text or stay at their
 * defaults. One visitor walks the configuration twice through Reflect: the first pass records the
 * defaults, the second compares the values read. The raw JSON is parsed separately, so the
 * reader's result is judged against an independent view of the same input.
 */
#include "engine/core/Fields.h"
#include "engine/core/Log.h"
#include "engine/services/RemoteConfig.h"
#include "fuzz/harness/FuzzTargets.h"
#include "game/core/BeaconGameConfig.h"

namespace fuzz {
namespace {

constexpr std::string_view kSource = "remote_config.json";

// Compares every tunable value read against its override: a value that differs from the
// default must be the override itself, of the default's kind.
class OverrideCheck final : public eng::Fields {
public:
    // Both references are kept, so the JSON and the verdict must outlive the visitor.
    OverrideCheck(const nlohmann::json& overrides, Verdict& verdict)
        : _overrides(overrides), _verdict(verdict) {}

    void Visit(const char* name, void* value, const eng::FieldType& type) override {
        // The first mismatch is kept; later fields do not overwrite it.
        if (!_verdict.empty()) return;
        nlohmann::json read;
        if (type.type && *type.type == typeid(int))
            read = *static_cast<const int*>(value);
        else if (type.type && *type.type == typeid(std::string))
            read = *static_cast<const std::string*>(value);
        else
            return;
        Visited(name, read);
    }

    /// Called with the defaults first (remember them), then with the values read.
    void Visited(const std::string& key, const nlohmann::json& read) {
        if (_readingDefaults) {
            _defaults[key] = read;
            return;
        }
        if (read == _defaults[key]) return;
        // Input that is not a JSON object offers no overrides, so there any departure from a
        // default is reported. With default 3, an override of 5 read as 5 passes, while 5.0 read
        // as 5 fails because the texts "5.0" and "5" differ.
        const auto it = _overrides.is_object() ? _overrides.find(key) : _overrides.end();
        // Compared as text: JSON equality would take 18446744073709551615 for -1.
        if (it == _overrides.end() || it->dump() != read.dump())
            _verdict = "key \"" + key + "\" reads " + read.dump() + ", neither its default nor its override";
    }
    void DefaultsDone() { _readingDefaults = false; }

private:
    const nlohmann::json& _overrides;
    Verdict& _verdict;
    bool _readingDefaults = true;
    nlohmann::json _defaults = nlohmann::json::object();
};

}  // namespace

Verdict RemoteConfigOverrides(std::string_view input) {
    eng::LogCapture log;
    Verdict verdict;
    // With exceptions off, malformed text yields a discarded value, for which is_object() is
    // false.
    const nlohmann::json overrides = nlohmann::json::parse(input, nullptr, /*allow_exceptions=*/false);
    OverrideCheck check(overrides, verdict);
    game::BeaconGameConfig defaults;
    defaults.Reflect(check);
    // Must come between the two Reflect calls: without it the second pass would overwrite the
    // defaults and compare nothing.
    check.DefaultsDone();

    eng::RemoteConfig remote;
    const bool loaded = remote.LoadOverridesFromText(input, kSource);
    game::BeaconGameConfig read = game::BeaconGameConfig::FromRemote(remote);
    read.Reflect(check);
    if (!verdict.empty()) return verdict;
    if (!loaded && overrides.is_object()) return "a JSON object was refused";
    // Entries of every level are checked here, not just errors.
    for (const eng::LogEntry& entry : log.Entries()) {
        if (entry.text.find(kSource) == std::string::npos &&
            entry.text.find("remote config key") == std::string::npos)
            return "a report that names neither the file nor the key: " + entry.text;
    }
    return {};
}

}  // namespace fuzz
