// A soft dark disc (or, with "texture": "softSquare" and an extent, a soft
// rectangle turned with the object) on the ground under a character or a prop,
// standing in for a real shadow. Given the caster's height it leans away from
// the scene's light, as far as a shadow of that height would reach. The ground
// height comes from the renderer's ground probe when one is installed (a
// physics ray cast), else it is the object's own height (pivot at the feet).
// The shadow fades as the object rises above the ground.
#pragma once

#include "engine/core/ClampLog.h"
#include "engine/math/Vector2.h"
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

    /// The ground-plane shift of the shadow's far edge under the main light: the caster's height
    /// along the light's ground direction (zero without a light, a caster height or a light that
    /// does not shine down; at most three caster heights).
    Vector3 LightLean() const;

    void Collect(const RenderView& view, RenderQueue& queue) override;
    /// Renderer fields plus "radius", "opacity", "offset" (from the pivot), "fadeHeight",
    /// "extent", "casterHeight".
    void Reflect(Fields& f) override;

private:
    float _radius = 0.5f;
    float _opacity = 0.45f;
    Vector3 _offset = Vector3::Zero();
    float _fadeHeight = 3;  ///< Height above the ground where the disc is gone. [Limit: >= 0.001] [Units: m]
    /// Half size along the object's right and forward axes; 0 on an axis: the radius. [Units: m]
    Vector2 _extent = Vector2::Zero();
    /// Height of what casts the shadow; 0: the shadow lies straight under it. [Limit: >= 0] [Units: m]
    float _casterHeight = 0;
    mutable ClampLog _clampLog;  // what was reported of the settings
};

}  // namespace eng
