// A ribbon left behind a moving object: the object's position is sampled each
// frame after LateUpdate (when it moved at least minVertexDistance) and each
// sample lives `time` seconds of game (scaled) time. Width and colour follow
// the sample's life: start values at the object, end values as it fades.
#pragma once

#include <vector>

#include "engine/core/ClampLog.h"
#include "engine/math/Color.h"
#include "engine/math/Curve.h"
#include "engine/math/Gradient.h"
#include "engine/math/Vector3.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Renderer.h"

namespace eng {

class TrailRenderer final : public Renderer {
public:
    struct Point {
        Vector3 position;
        double time = 0;  ///< Game time it was laid down.
    };

    TrailRenderer() : Renderer("unlit", BlendMode::Alpha) {}

    // A value outside its limits is clamped where it is used, with one warning per trail and
    // field; the getters return what was given.

    /// How long a sample lives. [Limit: >= 0.0001] [Units: s]
    float Time() const { return _time; }
    void SetTime(float seconds) { _time = seconds; }
    bool Emitting() const { return _emitting; }
    void SetEmitting(bool on) { _emitting = on; }
    /// Distance the object moves before the next sample is laid down. [Limit: >= 0] [Units: m]
    float MinVertexDistance() const { return _minVertexDistance; }
    void SetMinVertexDistance(float distance) { _minVertexDistance = distance; }
    void SetWidth(float start, float end) {
        _startWidth = start;
        _endWidth = end;
    }
    void SetColors(const Color& start, const Color& end) {
        _startColor = start;
        _endColor = end;
    }
    void SetColorGradient(Gradient gradient) { _colorGradient = std::move(gradient); }

    /// Live samples, oldest first.
    const std::vector<Point>& Points() const { return _points; }
    int PositionCount() const { return static_cast<int>(_points.size()); }
    /// Forgets every sample (a pooled object shown again starts without a streak).
    void Clear() { _points.clear(); }

    float WidthAt(float life) const;
    Color ColorAt(float life) const;

    void LateUpdate() override;
    void Collect(const RenderView& view, RenderQueue& queue) override;
    /// Renderer fields plus "time", "minVertexDistance", "emitting", "startWidth", "endWidth",
    /// "widthCurve", "startColor", "endColor", "colorGradient", "textureMode".
    void Reflect(Fields& f) override;

private:
    void DropExpired(double now);

    float Lifetime() const;
    float SampleDistance() const;

    float _time = 0.5f;
    float _minVertexDistance = 0.1f;
    mutable ClampLog _clampLog;  // what was reported of the settings
    bool _emitting = true;
    float _startWidth = 0.2f;
    float _endWidth = 0.f;
    Curve _widthCurve;
    Color _startColor = Color::White();
    Color _endColor = Color::White().WithAlpha(0);
    Gradient _colorGradient;
    LineTextureMode _textureMode = LineTextureMode::Stretch;
    std::vector<Point> _points;
};

}  // namespace eng
