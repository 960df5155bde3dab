// A ribbon through a list of points: the drawn path, tracers, ropes. Width and
// colour run from start to end (or follow a curve and a gradient); the texture
// is stretched over the whole line or tiled once per world unit of length, and
// the material's "_MainTex" scale and offset move it (an offset of -length
// pins the texture to the line's far end while the line grows).
#pragma once

#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Curve.h"
#include "engine/math/Gradient.h"
#include "engine/math/Vector3.h"
#include "engine/render/Renderer.h"

namespace eng {

enum class LineTextureMode {
    Stretch,               ///< u runs 0..1 over the whole line.
    Tile,                  ///< u is the distance from the first point in world units.
    DistributePerSegment,  ///< u runs 0..1 with each segment getting an equal share.
    RepeatPerSegment,      ///< u is the segment index: one texture repeat per segment.
};

enum class LineAlignment {
    View,        ///< The ribbon turns to face the camera.
    TransformZ,  ///< The ribbon lies across its transform's forward axis (flat on the ground
                 ///< when the object is turned to look down).
};

class LineRenderer final : public Renderer {
public:
    LineRenderer() : Renderer("unlit", BlendMode::Alpha) {}

    int PositionCount() const { return static_cast<int>(_positions.size()); }
    /// Grows with copies of the last point (or zeros), or drops points from the end.
    void SetPositionCount(int count);
    /// Room for count positions without a reallocation (a line that grows every frame).
    void ReservePositions(int count) { _positions.reserve(static_cast<size_t>(count > 0 ? count : 0)); }
    /// [Limit: 0 <= index < PositionCount(); others are ignored]
    void SetPosition(int index, Vector3 position);
    Vector3 GetPosition(int index) const;
    void SetPositions(std::vector<Vector3> positions) { _positions = std::move(positions); }
    const std::vector<Vector3>& Positions() const { return _positions; }
    /// Points are in world space (true) or in the object's space.
    bool UseWorldSpace() const { return _useWorldSpace; }
    void SetUseWorldSpace(bool on) { _useWorldSpace = on; }

    float StartWidth() const { return _startWidth; }
    float EndWidth() const { return _endWidth; }
    void SetWidth(float start, float end);
    const Color& StartColor() const { return _startColor; }
    const Color& EndColor() const { return _endColor; }
    void SetStartColor(const Color& color) { _startColor = color; }
    void SetEndColor(const Color& color) { _endColor = color; }
    /// When it has keys the width is widthCurve(t) * widthMultiplier instead of start..end.
    void SetWidthCurve(Curve curve, float multiplier = 1) {
        _widthCurve = std::move(curve);
        _widthMultiplier = multiplier;
    }
    /// When it has keys it replaces start..end colour (multiplied by the material colour).
    void SetColorGradient(Gradient gradient) { _colorGradient = std::move(gradient); }
    LineTextureMode TextureMode() const { return _textureMode; }
    void SetTextureMode(LineTextureMode mode) { _textureMode = mode; }
    LineAlignment Alignment() const { return _alignment; }
    void SetAlignment(LineAlignment alignment) { _alignment = alignment; }

    /// The points in world space.
    std::vector<Vector3> WorldPositions() const;
    /// Length of the polyline through the positions (0 for fewer than two).
    float Length() const;
    /// Texture u at each position for this line's texture mode, before the material's
    /// scale and offset.
    static std::vector<float> TextureU(const std::vector<Vector3>& points, LineTextureMode mode);
    /// Width and colour at t in 0..1 along the line.
    float WidthAt(float t) const;
    Color ColorAt(float t) const;

    void Collect(const RenderView& view, RenderQueue& queue) override;
    /// Renderer fields plus "positions", "useWorldSpace", "startWidth", "endWidth",
    /// "widthCurve", "widthMultiplier", "startColor", "endColor", "colorGradient",
    /// "textureMode" (0 stretch, 1 tile, 2 distribute, 3 repeat), "alignment" (0 view, 1 transform z).
    void Reflect(Fields& f) override;

private:
    std::vector<Vector3> _positions;
    bool _useWorldSpace = true;
    float _startWidth = 0.1f;
    float _endWidth = 0.1f;
    Curve _widthCurve;
    float _widthMultiplier = 1;
    Color _startColor = Color::White();
    Color _endColor = Color::White();
    Gradient _colorGradient;
    LineTextureMode _textureMode = LineTextureMode::Stretch;
    LineAlignment _alignment = LineAlignment::View;
};

/// Builds a ribbon through world points into the queue's dynamic geometry (shared by lines and
/// trails): texture u, width and colour per point, facing the camera or across `normal`.
void AppendRibbon(RenderQueue& queue, const RenderView& view, const std::vector<Vector3>& points,
                  const std::vector<float>& u, const std::vector<float>& widths,
                  const std::vector<Color>& colors, const Vector3* normal);

}  // namespace eng
