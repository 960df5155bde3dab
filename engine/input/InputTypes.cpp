/*
 * Publishes the key and touch-phase enums to the type registry by name. Keys are copied from
 * kKeyNames, so a key added to that table needs no change here, while a new touch phase needs its
 * own entry below.
 */
#include "engine/input/InputTypes.h"

#include <string>

#include "engine/core/TypeRegistry.h"
#include "engine/input/KeyNames.h"
#include "engine/input/Touch.h"

namespace eng {

void RegisterInputTypes() {
    std::vector<std::pair<std::string, Key>> keys;
    for (const auto& [name, key] : kKeyNames)
        keys.emplace_back(std::string(name), key);
    TypeRegistry::Enum<Key>("Key", std::move(keys));
    TypeRegistry::Enum<TouchPhase>("TouchPhase", {{"Began", TouchPhase::Began},
                                                  {"Moved", TouchPhase::Moved},
                                                  {"Stationary", TouchPhase::Stationary},
                                                  {"Ended", TouchPhase::Ended},
                                                  {"Canceled", TouchPhase::Canceled}});
}

}  // namespace eng
