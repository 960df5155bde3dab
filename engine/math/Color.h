#pragma once
// RGBA colour with float channels, nominally [0, 1] (not clamped by arithmetic). No colour-space
// conversion: values are used as authored.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/math/Mathf.h"

namespace eng {

struct Color {
    float r = 0.0f;
    float g = 0.0f;
    float b = 0.0f;
    float a = 0.0f;  ///< Opacity: 0 transparent, 1 opaque.

    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1.0f) : r(r_), g(g_), b(b_), a(a_) {}

    static constexpr Color White() { return {1.0f, 1.0f, 1.0f, 1.0f}; }
    static constexpr Color Black() { return {0.0f, 0.0f, 0.0f, 1.0f}; }
    static constexpr Color Red() { return {1.0f, 0.0f, 0.0f, 1.0f}; }
    static constexpr Color Green() { return {0.0f, 1.0f, 0.0f, 1.0f}; }
    static constexpr Color Blue() { return {0.0f, 0.0f, 1.0f, 1.0f}; }
    /// A warm yellow (1, 0.92, 0.016), the one content was authored against; not (1, 1, 0).
    static constexpr Color Yellow() { return {1.0f, 0.92f, 0.016f, 1.0f}; }
    static constexpr Color Cyan() { return {0.0f, 1.0f, 1.0f, 1.0f}; }
    static constexpr Color Magenta() { return {1.0f, 0.0f, 1.0f, 1.0f}; }
    static constexpr Color Gray() { return {0.5f, 0.5f, 0.5f, 1.0f}; }
    static constexpr Color Clear() { return {0.0f, 0.0f, 0.0f, 0.0f}; }

    constexpr Color operator+(const Color& o) const { return {r + o.r, g + o.g, b + o.b, a + o.a}; }
    constexpr Color operator-(const Color& o) const { return {r - o.r, g - o.g, b - o.b, a - o.a}; }
    /// Channel-wise product (tinting).
    constexpr Color operator*(const Color& o) const { return {r * o.r, g * o.g, b * o.b, a * o.a}; }
    constexpr Color operator*(float s) const { return {r * s, g * s, b * s, a * s}; }
    constexpr Color operator/(float s) const { return {r / s, g / s, b / s, a / s}; }
    constexpr bool operator==(const Color&) const = default;

    /// The same colour with another alpha.
    constexpr Color WithAlpha(float alpha) const { return {r, g, b, alpha}; }

    static constexpr Color Lerp(const Color& a, const Color& b, float t) {
        return LerpUnclamped(a, b, Mathf::Clamp01(t));
    }
    static constexpr Color LerpUnclamped(const Color& a, const Color& b, float t) { return a + (b - a) * t; }

    /// Parses "#RRGGBB" or "#RRGGBBAA" (hex digits of either case); nullopt for anything else.
    static std::optional<Color> FromHex(std::string_view text);
    /// "#RRGGBBAA" in upper case, channels clamped and rounded as ToRGBA8 does.
    std::string ToHex() const;
    /// From 8-bit channels (0..255).
    static constexpr Color FromRGBA8(std::uint8_t r8, std::uint8_t g8, std::uint8_t b8,
                                     std::uint8_t a8 = 255) {
        return {r8 / 255.0f, g8 / 255.0f, b8 / 255.0f, a8 / 255.0f};
    }
    /// Channels clamped to [0, 1] and rounded to 0..255, in order r, g, b, a.
    std::array<std::uint8_t, 4> ToRGBA8() const;
    /// ToRGBA8 packed as r | g << 8 | b << 16 | a << 24 (byte order RGBA in memory on little-endian).
    std::uint32_t ToPackedRGBA8() const;
};

constexpr Color operator*(float s, const Color& c) {
    return c * s;
}

}  // namespace eng
