/*
 * Records where the object has been and draws those samples as a ribbon. LateUpdate drops expired
 * samples and lays down new ones; Collect turns each sample's age into a life from 0 (new) to 1
 * (expiring), which picks its width and colour. Both read the settings through the clamping
 * helpers.
 */
#include "engine/render/TrailRenderer.h"

#include <algorithm>

#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/math/Mathf.h"

namespace eng {

float TrailRenderer::WidthAt(float life) const {
    // A curve with keys replaces the start and end widths; values below zero count as zero width.
    if (_widthCurve.Length() > 0) return std::max(_widthCurve.Evaluate(life), 0.f);
    return Mathf::Lerp(_startWidth, _endWidth, life);
}

Color TrailRenderer::ColorAt(float life) const {
    // Keys of either kind are enough for the gradient to replace both the start and end colours.
    if (!_colorGradient.ColorKeys().empty() || !_colorGradient.AlphaKeys().empty())
        return _colorGradient.Evaluate(life);
    return Color::Lerp(_startColor, _endColor, life);
}

// Collect divides by this, so it must stay above zero.
float TrailRenderer::Lifetime() const {
    return _clampLog.AtLeast(*this, "time", _time, 1e-4f);
}

float TrailRenderer::SampleDistance() const {
    return _clampLog.AtLeast(*this, "minVertexDistance", _minVertexDistance, 0.0f);
}

void TrailRenderer::DropExpired(double now) {
    // Samples are stored oldest first, so the first living one ends the expired run; if none
    // lives, the whole list is erased.
    const auto alive =
        std::find_if(_points.begin(), _points.end(),
                     [&, lifetime = Lifetime()](const Point& p) { return now - p.time < lifetime; });
    _points.erase(_points.begin(), alive);
}

void TrailRenderer::LateUpdate() {
    const double now = eng::Time::TimeSinceStart();
    // Runs before the emitting check, so a trail that stopped emitting still fades out.
    DropExpired(now);
    if (!_emitting) return;
    const Vector3 head = Transform().Position();
    // Measured from the last stored sample, so slow movement adds up: at 0.04 per frame and a
    // minimum of 0.1, every third frame lays one down.
    if (_points.empty() || Vector3::Distance(_points.back().position, head) >= SampleDistance()) {
        _points.push_back({head, now});
    }
}

void TrailRenderer::Collect(const RenderView& view, RenderQueue& queue) {
    const double now = eng::Time::TimeSinceStart();
    std::vector<Vector3> points;
    std::vector<float> life;
    points.reserve(_points.size() + 1);
    const float lifetime = Lifetime();
    for (const Point& p : _points) {
        points.push_back(p.position);
        // A sample 0.2 s old with a lifetime of 0.5 s has life 0.4.
        life.push_back(Mathf::Clamp01(static_cast<float>((now - p.time) / lifetime)));
    }
    // The ribbon reaches the object itself, not just its last sample.
    const Vector3 head = Transform().Position();
    // A head almost on top of the last sample is skipped, as it would add a segment with no usable
    // direction.
    if (_emitting && (points.empty() || Vector3::Distance(points.back(), head) > 1e-4f)) {
        points.push_back(head);
        life.push_back(0.f);
    }
    if (points.size() < 2) return;
    const std::vector<float> u = LineRenderer::TextureU(points, _textureMode);
    std::vector<float> widths(points.size());
    std::vector<Color> colors(points.size());
    for (size_t i = 0; i < points.size(); ++i) {
        widths[i] = WidthAt(life[i]);
        colors[i] = ColorAt(life[i]);
    }
    const uint32_t first = queue.NextIndex();
    AppendRibbon(queue, view, points, u, widths, colors, nullptr);
    queue.AddDynamic(*SharedMaterial(), first, view.Depth(head), SortingOrder());
}

void TrailRenderer::Reflect(Fields& f) {
    Renderer::Reflect(f);
    f("time", _time);
    f("minVertexDistance", _minVertexDistance);
    f("emitting", _emitting);
    f("startWidth", _startWidth);
    f("endWidth", _endWidth);
    f("widthCurve", _widthCurve);
    f("startColor", _startColor);
    f("endColor", _endColor);
    f("colorGradient", _colorGradient);
    f("textureMode", _textureMode);
}

}  // namespace eng
