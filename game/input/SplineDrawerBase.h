// Base of the lines drawn on the ground from the drawing input: it lifts every
// point above the ground and scrolls the line's texture with its length, so a
// dashed line stays pinned to its far end while it grows (or to its start).
#pragma once

#include <span>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"
#include "engine/rx/SubscriptionGroup.h"

namespace eng {
class LineRenderer;
}

namespace game {

class SplineDrawInput;

class SplineDrawerBase : public eng::Component {
public:
    eng::LineRenderer* LineRenderer() const { return _lineRenderer.Get(); }

    void OnCreate() override;
    void LateUpdate() override;
    void OnDestroy() override;
    /// "_lineRenderer", "_yOffset" (metres above the ground), "_uvForvardOffset".
    void Reflect(eng::Fields& f) override;

protected:
    /// Sets the renderer to these ground points, each raised by the offset.
    void SetGroundPositions(std::span<const eng::Vector3> points);
    eng::Vector3 Raised(const eng::Vector3& groundPoint) const;
    SplineDrawInput* DrawInput() const { return _drawInput.Get(); }

    eng::Ref<eng::LineRenderer> _lineRenderer;
    float _yOffset = 0.1f;          ///< Metres every drawn point is raised along world up.
    bool _uvForvardOffset = false;  ///< Off: the texture is pinned to the far end; on: to the start.
    eng::SubscriptionGroup _compositeDisposable;

private:
    eng::Ref<SplineDrawInput> _drawInput;
};

}  // namespace game
