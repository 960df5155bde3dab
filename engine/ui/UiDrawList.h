#pragma once
// What one canvas hands the renderer each frame: indexed triangles in window pixels plus the few
// textures they sample. The renderer never sees widgets; the UI never sees GL.
//
// Conventions the renderer relies on:
//  - positions are window pixels with the origin at the BOTTOM-LEFT corner (+y up);
//  - colours are straight (not premultiplied) alpha: blend with SRC_ALPHA, ONE_MINUS_SRC_ALPHA;
//  - final colour = vertex colour * texel; textureId 0 is a 1x1 opaque white texture;
//  - commands are drawn in order (painter's algorithm), no depth test, no culling;
//  - clip is a scissor rectangle in the same pixel space; it is always set (the whole window when
//    nothing clips), so a renderer can scissor every command unconditionally.

#include <cstdint>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"

namespace eng {

struct UiVertex {
    Vector2 position;  ///< Window pixels, bottom-left origin.
    Vector2 uv;        ///< Texture coordinates: (0,0) is the first pixel of UiTexture::pixels.
    Color color;       ///< Straight-alpha tint, multiplied with the texel.
};

struct UiDrawCommand {
    std::uint32_t textureId = 0;   ///< 0 = white; otherwise the id of a texture in UiDrawList::textures.
    Rect clip;                     ///< Scissor rectangle in window pixels, bottom-left origin.
    std::uint32_t firstIndex = 0;  ///< Offset into UiDrawList::indices.
    std::uint32_t indexCount = 0;  ///< A multiple of 3 (triangle list).
};

enum class UiTextureFormat : std::uint8_t {
    RGBA8,  ///< 4 bytes per pixel, r g b a.
    A8,     ///< 1 byte per pixel, alpha only; sample as (1, 1, 1, a).
};

/// A bitmap owned by the UI (font and shape atlas). Upload it again whenever version changes.
struct UiTexture {
    std::uint32_t id = 0;  ///< Nonzero and unique for the process lifetime.
    UiTextureFormat format = UiTextureFormat::RGBA8;
    int width = 0;                     ///< Pixels. [Limit: >= 1]
    int height = 0;                    ///< Pixels. [Limit: >= 1]
    std::vector<std::uint8_t> pixels;  ///< Rows in order, first row at v = 0; no padding.
    std::uint64_t version = 0;         ///< Bumped on every change of pixels or size.
};

/// A fresh nonzero texture id, unique for the process lifetime (atlas and model views share them).
std::uint32_t NextUiTextureId();

struct UiDrawList {
    std::vector<UiVertex> vertices;
    std::vector<std::uint32_t> indices;  ///< Index into vertices.
    std::vector<UiDrawCommand> commands;
    /// Every texture a command names (nonzero ids). The pointers stay valid until the canvas
    /// builds its next list.
    std::vector<const UiTexture*> textures;
    int sortOrder = 0;  ///< Canvas sort order: lists with a higher order draw later, on top.

    /// The texture with this id, or nullptr (also for 0, the white texture).
    const UiTexture* FindTexture(std::uint32_t id) const {
        for (const UiTexture* t : textures)
            if (t != nullptr && t->id == id) return t;
        return nullptr;
    }
    void Clear() {
        vertices.clear();
        indices.clear();
        commands.clear();
        textures.clear();
    }
    bool Empty() const { return commands.empty(); }
};

}  // namespace eng
