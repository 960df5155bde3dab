/*
 * Turns one sprite into a single quad in the render queue. The quad either faces the camera, with
 * AddBillboard working from the view, or is spanned here along the object's own right and up axes.
 */
#include "engine/render/SpriteRenderer.h"

#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"

namespace eng {

void SpriteRenderer::Collect(const RenderView& view, RenderQueue& queue) {
    const eng::Transform& t = Transform();
    const Vector3 scale = t.LossyScale();
    // Half extents, measured from the centre: size 2 at scale 3 reaches 3 units to each side.
    const Vector2 half(_size.x * scale.x * 0.5f, _size.y * scale.y * 0.5f);
    const Vector3 center = t.Position();
    const uint32_t first = queue.NextIndex();
    if (_billboard) {
        queue.AddBillboard(view, center, half, 0.f, _tint);
    } else {
        const Vector3 right = t.Right() * half.x;
        const Vector3 up = t.Up() * half.y;
        queue.AddQuad(center - right - up, center + right - up, center + right + up, center - right + up,
                      -t.Forward(), _tint);
    }
    queue.AddDynamic(*SharedMaterial(), first, view.Depth(center), SortingOrder());
}

void SpriteRenderer::Reflect(Fields& f) {
    Renderer::Reflect(f);
    f("size", _size);
    f("billboard", _billboard);
    f("tint", _tint);
}

}  // namespace eng
