// The authored and recorded name of every key, in Key order.
#pragma once

#include <array>
#include <optional>
#include <string_view>
#include <utility>

#include "engine/input/Key.h"

namespace eng {

// Maps keys to names and back through one table. KeyName indexes it by enum value, so the entries
// must stay in enum order; KeyFromName scans it for an exact, case-sensitive match.
inline constexpr std::array<std::pair<std::string_view, Key>, static_cast<size_t>(Key::Count)> kKeyNames{{
    {"Escape", Key::Escape},
    {"F1", Key::F1},
    {"F12", Key::F12},
    {"Space", Key::Space},
    {"Return", Key::Return},
    {"Left", Key::Left},
    {"Right", Key::Right},
    {"Up", Key::Up},
    {"Down", Key::Down},
    {"W", Key::W},
    {"A", Key::A},
    {"S", Key::S},
    {"D", Key::D},
}};

constexpr std::string_view KeyName(Key key) {
    // Key::Count is no valid argument: it indexes one past the last entry.
    return kKeyNames[static_cast<size_t>(key)].first;
}

constexpr std::optional<Key> KeyFromName(std::string_view name) {
    for (const auto& [text, key] : kKeyNames) {
        if (text == name) return key;
    }
    return std::nullopt;
}

}  // namespace eng
