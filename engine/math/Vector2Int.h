#pragma once
// Integer 2D pair: grid cells, tile coordinates, pixel sizes. Usable as an unordered_map key.

#include <cstddef>
#include <functional>

#include "engine/math/Vector2.h"

namespace eng {

struct Vector2Int {
    int x = 0;
    int y = 0;

    constexpr Vector2Int() = default;
    constexpr Vector2Int(int x_, int y_) : x(x_), y(y_) {}

    static constexpr Vector2Int Zero() { return {0, 0}; }
    static constexpr Vector2Int One() { return {1, 1}; }

    constexpr Vector2Int operator+(Vector2Int o) const { return {x + o.x, y + o.y}; }
    constexpr Vector2Int operator-(Vector2Int o) const { return {x - o.x, y - o.y}; }
    constexpr Vector2Int operator-() const { return {-x, -y}; }
    constexpr Vector2Int operator*(int s) const { return {x * s, y * s}; }
    constexpr Vector2Int& operator+=(Vector2Int o) { return *this = *this + o; }
    constexpr Vector2Int& operator-=(Vector2Int o) { return *this = *this - o; }
    constexpr bool operator==(const Vector2Int&) const = default;

    constexpr Vector2 ToVector2() const { return {static_cast<float>(x), static_cast<float>(y)}; }

    /// Hash for unordered containers (also reachable as std::hash<Vector2Int>).
    struct Hash {
        std::size_t operator()(Vector2Int v) const noexcept {
            // Spread x into the high half so (1, 0) and (0, 1) do not collide.
            const auto ux = static_cast<std::size_t>(static_cast<unsigned>(v.x));
            const auto uy = static_cast<std::size_t>(static_cast<unsigned>(v.y));
            return (ux * 0x9E3779B97F4A7C15ull) ^ uy;
        }
    };
};

}  // namespace eng

template <>
struct std::hash<eng::Vector2Int> : eng::Vector2Int::Hash {};
