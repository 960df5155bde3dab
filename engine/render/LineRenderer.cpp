/*
 * Turns a list of points into a flat ribbon in the render queue's dynamic geometry. Collect takes
 * the points to world space, derives a texture u and a 0..1 position t for each from the distance
 * along the line, and samples width and colour at t. AppendRibbon receives these as parallel
 * arrays, emits two vertices per point and joins neighbouring pairs with two triangles.
 */
#include "engine/render/LineRenderer.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/math/Mathf.h"

namespace eng {
namespace {

/// Distance from the first point at each point.
std::vector<float> Cumulative(const std::vector<Vector3>& points) {
    std::vector<float> d(points.size(), 0.f);
    for (size_t i = 1; i < points.size(); ++i)
        d[i] = d[i - 1] + Vector3::Distance(points[i - 1], points[i]);
    return d;
}

}  // namespace

// The arrays u, widths and colors are indexed alongside points without a check, so each needs at
// least as many entries.
void AppendRibbon(RenderQueue& queue, const RenderView& view, const std::vector<Vector3>& points,
                  const std::vector<float>& u, const std::vector<float>& widths,
                  const std::vector<Color>& colors, const Vector3* normal) {
    const size_t n = points.size();
    if (n < 2) return;
    // Seeds the fallback direction for a first point that coincides with its neighbour.
    Vector3 lastTangent = (points[n - 1] - points[0]).Normalized();
    if (lastTangent == Vector3::Zero()) return;  // every point in one place: nothing to see
    Vector3 lastSide = Vector3::Zero();
    for (size_t i = 0; i < n; ++i) {
        const Vector3 p = points[i];
        // The direction at an inner point runs from its previous to its next neighbour; clamping
        // the indices gives an end point the direction of its single segment.
        Vector3 tangent = (points[std::min(i + 1, n - 1)] - points[i == 0 ? 0 : i - 1]).Normalized();
        // Neighbours coincide where points repeat or the line doubles back on itself, so the
        // previous direction is reused.
        if (tangent == Vector3::Zero()) tangent = lastTangent;
        lastTangent = tangent;
        // An orthographic camera sees every point along the same direction; a perspective one
        // needs the direction from each point to the camera.
        Vector3 facing =
            normal ? *normal : (view.orthographic ? -view.forward : (view.position - p).Normalized());
        Vector3 side = Vector3::Cross(tangent, facing).Normalized();
        // The cross product vanishes where the line runs straight along the facing direction.
        // Reusing the last side keeps the ribbon from twisting or collapsing there.
        if (side == Vector3::Zero()) side = lastSide == Vector3::Zero() ? view.right : lastSide;
        // Keep the ribbon's width across a bend (mitre), limited so sharp turns do not spike.
        float scale = 1;
        if (i > 0 && i + 1 < n) {
            const Vector3 incoming = (points[i] - points[i - 1]).Normalized();
            const Vector3 segmentSide = Vector3::Cross(incoming, facing).Normalized();
            const float cosine = Vector3::Dot(side, segmentSide);
            // With equal segments lying across the facing direction, a 90 degree bend gives a
            // cosine of about 0.707 and a scale of 1.41; a 120 degree bend gives 0.5 and reaches
            // the cap of 2. A cosine near zero or below keeps the scale at 1.
            if (cosine > 1e-3f) scale = std::min(1.f / cosine, 2.f);
        }
        lastSide = side;
        const Vector3 half = side * (widths[i] * 0.5f * scale);
        const Vector3 faceNormal = facing;
        const uint32_t base = queue.AddVertex({p - half, faceNormal, {u[i], 0}, colors[i]});
        queue.AddVertex({p + half, faceNormal, {u[i], 1}, colors[i]});
        if (i > 0) {
            // Relies on vertex indices being consecutive, two per point. With base 6 the previous
            // pair is 4 and 5, and the triangles are 4, 5, 7 and 4, 7, 6.
            const uint32_t prev = base - 2;
            queue.AddTriangle(prev, prev + 1, base + 1);
            queue.AddTriangle(prev, base + 1, base);
        }
    }
}

void LineRenderer::SetPositionCount(int count) {
    count = std::max(count, 0);
    // Taken before the resize, while the last point is still there to copy.
    const Vector3 fill = _positions.empty() ? Vector3::Zero() : _positions.back();
    _positions.resize(static_cast<size_t>(count), fill);
}

void LineRenderer::SetPosition(int index, Vector3 position) {
    if (index < 0 || index >= PositionCount()) return;
    _positions[static_cast<size_t>(index)] = position;
}

// An index out of range gives the zero vector, which looks the same as a point at the origin.
Vector3 LineRenderer::GetPosition(int index) const {
    if (index < 0 || index >= PositionCount()) return Vector3::Zero();
    return _positions[static_cast<size_t>(index)];
}

void LineRenderer::SetWidth(float start, float end) {
    _startWidth = std::max(start, 0.f);
    _endWidth = std::max(end, 0.f);
}

std::vector<Vector3> LineRenderer::WorldPositions() const {
    if (_useWorldSpace) return _positions;
    std::vector<Vector3> world;
    world.reserve(_positions.size());
    for (const Vector3& p : _positions)
        world.push_back(Transform().TransformPoint(p));
    return world;
}

float LineRenderer::Length() const {
    // Asked every frame by the path drawers: summed in place, without copies of the points.
    float length = 0.f;
    for (size_t i = 1; i < _positions.size(); ++i) {
        length += _useWorldSpace ? Vector3::Distance(_positions[i - 1], _positions[i])
                                 : Vector3::Distance(Transform().TransformPoint(_positions[i - 1]),
                                                     Transform().TransformPoint(_positions[i]));
    }
    return length;
}

// For points at distances 0, 1 and 4 from the start, Stretch gives 0, 0.25, 1; Tile 0, 1, 4;
// DistributePerSegment 0, 0.5, 1; RepeatPerSegment 0, 1, 2.
std::vector<float> LineRenderer::TextureU(const std::vector<Vector3>& points, LineTextureMode mode) {
    const std::vector<float> d = Cumulative(points);
    std::vector<float> u(points.size(), 0.f);
    const float total = d.empty() ? 0.f : d.back();
    // The number of segments, held at 1 for a single point so the division below stays defined.
    const float last = points.size() > 1 ? static_cast<float>(points.size() - 1) : 1.f;
    for (size_t i = 0; i < points.size(); ++i) {
        switch (mode) {
            case LineTextureMode::Stretch:
                u[i] = total > 0 ? d[i] / total : 0.f;
                break;
            case LineTextureMode::Tile:
                u[i] = d[i];
                break;
            case LineTextureMode::DistributePerSegment:
                u[i] = static_cast<float>(i) / last;
                break;
            case LineTextureMode::RepeatPerSegment:
                u[i] = static_cast<float>(i);
                break;
        }
    }
    return u;
}

// One key is enough for the curve to take over. The multiplier applies to the curve only, and a
// negative product becomes 0.
float LineRenderer::WidthAt(float t) const {
    if (_widthCurve.Length() > 0) return std::max(_widthCurve.Evaluate(t) * _widthMultiplier, 0.f);
    return Mathf::Lerp(_startWidth, _endWidth, t);
}

// Colour keys or alpha keys alone are enough to replace the start and end colours.
Color LineRenderer::ColorAt(float t) const {
    if (!_colorGradient.ColorKeys().empty() || !_colorGradient.AlphaKeys().empty())
        return _colorGradient.Evaluate(t);
    return Color::Lerp(_startColor, _endColor, t);
}

void LineRenderer::Collect(const RenderView& view, RenderQueue& queue) {
    if (_positions.size() < 2) return;
    const std::vector<Vector3> points = WorldPositions();
    const std::vector<float> u = TextureU(points, _textureMode);
    const std::vector<float> d = Cumulative(points);
    const float total = d.back();
    std::vector<float> t(points.size()), widths(points.size());
    std::vector<Color> colors(points.size());
    for (size_t i = 0; i < points.size(); ++i) {
        // Width and colour follow distance whatever the texture mode: distances 0, 1 and 4 give t
        // of 0, 0.25 and 1. When all points coincide, t falls back to the point's share by index
        // to avoid dividing by zero.
        t[i] = total > 0 ? d[i] / total : static_cast<float>(i) / static_cast<float>(points.size() - 1);
        widths[i] = WidthAt(t[i]);
        colors[i] = ColorAt(t[i]);
    }
    const Vector3 forward = Transform().Forward();
    // Must be read before AppendRibbon adds geometry, since it marks where this line's draw
    // begins.
    const uint32_t first = queue.NextIndex();
    AppendRibbon(queue, view, points, u, widths, colors,
                 _alignment == LineAlignment::TransformZ ? &forward : nullptr);
    // The whole line is sorted by one depth, that of the average of its points.
    Vector3 center = Vector3::Zero();
    for (const Vector3& p : points)
        center += p;
    queue.AddDynamic(*SharedMaterial(), first, view.Depth(center / static_cast<float>(points.size())),
                     SortingOrder());
}

void LineRenderer::Reflect(Fields& f) {
    Renderer::Reflect(f);
    f("positions", _positions);
    f("useWorldSpace", _useWorldSpace);
    f("startWidth", _startWidth);
    f("endWidth", _endWidth);
    f("widthCurve", _widthCurve);
    f("widthMultiplier", _widthMultiplier);
    f("startColor", _startColor);
    f("endColor", _endColor);
    f("colorGradient", _colorGradient);
    f("textureMode", _textureMode);
    f("alignment", _alignment);
}

}  // namespace eng
