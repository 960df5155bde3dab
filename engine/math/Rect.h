#pragma once
// Axis-aligned 2D rectangle (screen, UI and texture space): position of the minimum corner plus a
// size. A negative width or height is allowed and keeps the Min/Max getters ordered.

#include <cmath>

#include "engine/math/Vector2.h"

namespace eng {

struct Rect {
    float x = 0.0f;  ///< Left edge (minimum x when width >= 0).
    float y = 0.0f;  ///< Bottom edge (minimum y when height >= 0).
    float width = 0.0f;
    float height = 0.0f;

    constexpr Rect() = default;
    constexpr Rect(float x_, float y_, float width_, float height_)
        : x(x_), y(y_), width(width_), height(height_) {}
    constexpr Rect(Vector2 position, Vector2 size)
        : x(position.x), y(position.y), width(size.x), height(size.y) {}

    /// The rectangle between two corners (xMax < xMin gives a negative width).
    static constexpr Rect MinMaxRect(float xMin, float yMin, float xMax, float yMax) {
        return {xMin, yMin, xMax - xMin, yMax - yMin};
    }

    float XMin() const { return std::fmin(x, x + width); }
    float XMax() const { return std::fmax(x, x + width); }
    float YMin() const { return std::fmin(y, y + height); }
    float YMax() const { return std::fmax(y, y + height); }
    constexpr Vector2 Position() const { return {x, y}; }
    constexpr Vector2 Size() const { return {width, height}; }
    constexpr Vector2 Center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    Vector2 Min() const { return {XMin(), YMin()}; }
    Vector2 Max() const { return {XMax(), YMax()}; }

    /// Inside the half-open box [min, max): a point on the max edge is outside, so tiled rects
    /// never both contain a point.
    bool Contains(Vector2 point) const {
        return point.x >= XMin() && point.x < XMax() && point.y >= YMin() && point.y < YMax();
    }
    /// True when the interiors intersect (touching edges do not overlap).
    bool Overlaps(const Rect& o) const {
        return o.XMax() > XMin() && o.XMin() < XMax() && o.YMax() > YMin() && o.YMin() < YMax();
    }
    constexpr bool operator==(const Rect&) const = default;
};

}  // namespace eng
