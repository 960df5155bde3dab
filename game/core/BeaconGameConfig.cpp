/*
 * Builds a configuration from the remote values and holds the one copy that the game reads.
 * FromRemote walks the fields twice with the same visitor, first to hand over defaults and then to
 * read values back, so the key list lives only in Reflect. Its result takes effect only when a
 * caller passes it to SetCurrent.
 */
#include "game/core/BeaconGameConfig.h"

#include "engine/services/RemoteConfig.h"

namespace game {
namespace {
// Built with the defaults on first use, so Current works before any SetCurrent.
BeaconGameConfig& CurrentCell() {
    static BeaconGameConfig config;
    return config;
}
// Each field is an int or a string named after its remote key.
class RemoteFields final : public eng::Fields {
public:
    RemoteFields(eng::RemoteConfig& remote, bool registerDefaults)
        : _remote(remote), _register(registerDefaults) {}
    void Visit(const char* name, void* value, const eng::FieldType& type) override {
        // The kind guards the cast below; a field of another kind is skipped in both modes.
        if (type.kind == eng::FieldKind::Int) {
            int& field = *static_cast<int*>(value);
            if (_register) {
                _remote.SetDefault(name, field);
            } else {
                field = _remote.GetInt(name);
            }
        } else if (type.kind == eng::FieldKind::String) {
            std::string& field = *static_cast<std::string*>(value);
            if (_register) {
                _remote.SetDefault(name, field);
            } else {
                field = _remote.GetString(name);
            }
        }
    }

private:
    eng::RemoteConfig& _remote;
    bool _register;
};

}  // namespace

BeaconGameConfig BeaconGameConfig::FromRemote(eng::RemoteConfig& remote) {
    BeaconGameConfig config;
    RemoteFields registerDefaults(remote, true);
    config.Reflect(registerDefaults);
    RemoteFields read(remote, false);
    config.Reflect(read);
    return config;
}

const BeaconGameConfig& BeaconGameConfig::Current() {
    return CurrentCell();
}
void BeaconGameConfig::SetCurrent(const BeaconGameConfig& config) {
    // Assigns into the same object, so references obtained from Current stay valid and see the new
    // values.
    CurrentCell() = config;
}

}  // namespace game
