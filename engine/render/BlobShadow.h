// A soft dark disc on the ground under a character, standing in for a real
// shadow. The ground height comes from the renderer's ground probe when one is
// installed (a physics ray cast), else it is the object's own height (pivot at
// the feet). The disc fades as the object rises above the ground.
#pragma once

#include "engine/core/ClampLog.h"
#include "engine/math/Vector3.h"
#include "engine/render/Renderer.h"

namespace eng {

class BlobShadow final : public Renderer {
public:
    BlobShadow();

    /// Radius of the disc; a smaller one is drawn at 1 cm, with one warning. [Limit: >= 0.01] [Units: m]
    float Radius() const { return _radius; }
    void SetRadius(float radius) { _radius = radius; }
    /// Darkness straight under the object, 0..1.
    float Opacity() const { return _opacity; }
    void SetOpacity(float opacity) { _opacity = opacity; }

    /// The ground point the disc lies on, and the opacity at the current height (0 when too
    /// high or when the probe finds no ground).
    bool Placement(Vector3& groundPoint, float& opacity) const;

    void Collect(const RenderView& view, RenderQueue& queue) override;
    /// Renderer fields plus "radius", "opacity", "offset" (from the pivot), "fadeHeight".
    void Reflect(Fields& f) override;

private:
    float _radius = 0.5f;
    float _opacity = 0.45f;
    Vector3 _offset = Vector3::Zero();
    float _fadeHeight = 3;  ///< Height above the ground where the disc is gone. [Limit: >= 0.001] [Units: m]
    mutable ClampLog _clampLog;  // what was reported of the settings
};

}  // namespace eng
