/*
 * Turns local convex polygons into indexed triangles on a UiDrawList. Begin() sets transform,
 * colour and clip for what follows, the Add calls append geometry, and EnsureCommand() extends the
 * last command or opens a new one. A texture set with SetTexture() outlives Begin(), so it must be
 * set back to nullptr after use.
 */
#include "engine/ui/UiMeshWriter.h"

#include <algorithm>

#include "engine/ui/UiAtlas.h"

namespace eng {

void ClipPolygon(std::vector<UiMeshVertex>& polygon, float a, float b, float c) {
    if (polygon.empty()) return;
    std::vector<UiMeshVertex> out;
    out.reserve(polygon.size() + 2);
    const auto side = [&](const UiMeshVertex& v) { return a * v.position.x + b * v.position.y + c; };
    for (std::size_t i = 0; i < polygon.size(); ++i) {
        const UiMeshVertex& p = polygon[i];
        const UiMeshVertex& q = polygon[(i + 1) % polygon.size()];
        const float sp = side(p);
        const float sq = side(q);
        if (sp >= 0) out.push_back(p);
        if ((sp >= 0) != (sq >= 0)) {
            // The signs differ here, so the divisor is not zero. Keeping x >= 0 on the edge from x
            // = 3 to x = -1 gives t = 3 / 4, the point at x = 0.
            const float t = sp / (sp - sq);
            out.push_back(
                {Vector2::LerpUnclamped(p.position, q.position, t), Vector2::LerpUnclamped(p.uv, q.uv, t)});
        }
    }
    polygon = std::move(out);
}

UiMeshWriter::UiMeshWriter(UiDrawList& list, UiAtlas& atlas, UiFonts fonts, Rect screen)
    : _list(list), _atlas(atlas), _fonts(fonts), _screen(screen), _clip(screen) {}

void UiMeshWriter::Begin(const UiAffine& transform, const Color& color, const Rect& clip) {
    _transform = transform;
    _color = color;
    _clip = clip;
}

void UiMeshWriter::EnsureCommand() {
    const UiTexture* source = _texture ? _texture : &_atlas.Texture();
    const std::uint32_t texture = source->id;
    // Only the last command is compared: joining an earlier one with the same state would change
    // the drawing order. firstIndex is taken from the current index count, so this must run before
    // indices are appended.
    if (_list.commands.empty() || _list.commands.back().clip != _clip ||
        _list.commands.back().textureId != texture) {
        UiDrawCommand command;
        command.textureId = texture;
        command.clip = _clip;
        command.firstIndex = static_cast<std::uint32_t>(_list.indices.size());
        _list.commands.push_back(command);
    }
    if (std::find(_list.textures.begin(), _list.textures.end(), source) == _list.textures.end())
        _list.textures.push_back(source);
}

void UiMeshWriter::AddConvex(const std::vector<UiMeshVertex>& polygon) {
    // Returning before EnsureCommand() keeps empty commands out of the list.
    if (polygon.size() < 3 || _color.a <= 0.0f) return;
    EnsureCommand();
    const auto base = static_cast<std::uint32_t>(_list.vertices.size());
    for (const UiMeshVertex& v : polygon)
        _list.vertices.push_back({_transform.Apply(v.position), v.uv, _color});
    // A fan around the first vertex: n points give n - 2 triangles, so a quad yields (0, 1, 2) and
    // (0, 2, 3).
    for (std::uint32_t i = 1; i + 1 < polygon.size(); ++i) {
        _list.indices.push_back(base);
        _list.indices.push_back(base + i);
        _list.indices.push_back(base + i + 1);
    }
    _list.commands.back().indexCount += static_cast<std::uint32_t>((polygon.size() - 2) * 3);
}

void UiMeshWriter::AddQuad(const Rect& local, const Rect& uv) {
    AddConvex({{{local.XMin(), local.YMin()}, {uv.x, uv.y}},
               {{local.XMax(), local.YMin()}, {uv.x + uv.width, uv.y}},
               {{local.XMax(), local.YMax()}, {uv.x + uv.width, uv.y + uv.height}},
               {{local.XMin(), local.YMax()}, {uv.x, uv.y + uv.height}}});
}

void UiMeshWriter::AddQuadFlippedV(const Rect& local, const Rect& uv) {
    AddConvex({{{local.XMin(), local.YMin()}, {uv.x, uv.y + uv.height}},
               {{local.XMax(), local.YMin()}, {uv.x + uv.width, uv.y + uv.height}},
               {{local.XMax(), local.YMax()}, {uv.x + uv.width, uv.y}},
               {{local.XMin(), local.YMax()}, {uv.x, uv.y}}});
}

}  // namespace eng
