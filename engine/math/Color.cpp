/*
 * Converts float colours to and from hex text and 8-bit channels. ToHex and ToPackedRGBA8 both go
 * through ToRGBA8, so they agree on clamping and rounding. FromHex rejects bad input before it
 * builds a Color.
 */
#include "engine/math/Color.h"

#include <cmath>

namespace eng {

namespace {

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

std::uint8_t ToByte(float channel) {
    // NaN fails both comparisons in Clamp01 and would reach lround, so it is replaced by 0 first.
    const float c = Mathf::Clamp01(std::isnan(channel) ? 0.0f : channel);
    return static_cast<std::uint8_t>(std::lround(c * 255.0f));
}

}  // namespace

std::optional<Color> Color::FromHex(std::string_view text) {
    if ((text.size() != 7 && text.size() != 9) || text[0] != '#') return std::nullopt;
    // Alpha starts at 255, so the seven-character form, which fills three bytes, comes out opaque.
    std::uint8_t bytes[4] = {0, 0, 0, 255};
    for (size_t i = 0; i * 2 + 1 < text.size(); ++i) {
        const int hi = HexDigit(text[1 + i * 2]);
        const int lo = HexDigit(text[2 + i * 2]);
        if (hi < 0 || lo < 0) return std::nullopt;
        bytes[i] = static_cast<std::uint8_t>(hi * 16 + lo);
    }
    return FromRGBA8(bytes[0], bytes[1], bytes[2], bytes[3]);
}

std::string Color::ToHex() const {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string out = "#";
    for (const std::uint8_t b : ToRGBA8()) {
        out += kDigits[b >> 4];
        out += kDigits[b & 0xF];
    }
    return out;
}

std::array<std::uint8_t, 4> Color::ToRGBA8() const {
    return {ToByte(r), ToByte(g), ToByte(b), ToByte(a)};
}

std::uint32_t Color::ToPackedRGBA8() const {
    const auto c = ToRGBA8();
    // Opaque red packs to 0xFF0000FF.
    return static_cast<std::uint32_t>(c[0]) | static_cast<std::uint32_t>(c[1]) << 8 |
           static_cast<std::uint32_t>(c[2]) << 16 | static_cast<std::uint32_t>(c[3]) << 24;
}

}  // namespace eng
