// A flat textured or coloured rectangle at the object's position: markers,
// icons in the world, glows. It faces the camera (billboard) or, when that is
// off, lies in the object's xy plane facing its -z side. Blended, unlit.
#pragma once

#include "engine/math/Vector2.h"
#include "engine/render/Renderer.h"

namespace eng {

class SpriteRenderer final : public Renderer {
public:
    SpriteRenderer() : Renderer("unlit", BlendMode::Alpha) {}

    /// World units before the object's scale. [Limit: >= 0]
    Vector2 Size() const { return _size; }
    void SetSize(Vector2 size) { _size = size; }
    bool Billboard() const { return _billboard; }
    void SetBillboard(bool on) { _billboard = on; }
    /// Vertex tint (multiplies the material colour).
    const Color& Tint() const { return _tint; }
    void SetTint(const Color& tint) { _tint = tint; }

    void Collect(const RenderView& view, RenderQueue& queue) override;
    /// Renderer fields plus "size", "billboard", "tint".
    void Reflect(Fields& f) override;

private:
    Vector2 _size = Vector2::One();
    bool _billboard = true;
    Color _tint = Color::White();
};

}  // namespace eng
