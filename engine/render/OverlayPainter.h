// What an overlay (the UI, debug views) draws with after the 3D scene: indexed
// triangles in window pixels (origin at the BOTTOM-LEFT), straight alpha, each
// range with a texture and a scissor rectangle, drawn in call order without
// depth. Textures are bitmaps the caller owns, uploaded by id and again when
// their version changes. The layout of OverlayVertex matches UiVertex.
#pragma once

#include <cstdint>
#include <span>

#include "engine/math/Color.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector2Int.h"

namespace eng {

struct OverlayVertex {
    Vector2 position;  ///< Window pixels, bottom-left origin.
    Vector2 uv;        ///< (0, 0) is the first pixel of the texture's first row.
    Color color;       ///< Straight alpha, multiplied with the texel.
};

enum class OverlayTextureFormat : uint8_t {
    RGBA8,  ///< 4 bytes per pixel.
    A8,     ///< 1 byte per pixel, sampled as (1, 1, 1, a).
};

/// A caller-owned bitmap; the painter keeps a GPU copy keyed by id.
struct OverlayTexture {
    uint64_t id = 0;       ///< Nonzero, unique per bitmap for the process lifetime.
    uint64_t version = 0;  ///< Bump on every change: the painter uploads again.
    OverlayTextureFormat format = OverlayTextureFormat::RGBA8;
    int width = 0;                    ///< [Limit: >= 1]
    int height = 0;                   ///< [Limit: >= 1]
    const uint8_t* pixels = nullptr;  ///< width * height * (4 or 1) bytes, rows in order, no padding.
};

class OverlayPainter {
public:
    virtual ~OverlayPainter() = default;

    /// The pixel size of what is drawn into (the window's drawable).
    virtual Vector2Int TargetSize() const = 0;
    /// Sets the geometry the following DrawRange calls index into (valid until the next call).
    virtual void SetGeometry(std::span<const OverlayVertex> vertices, std::span<const uint32_t> indices) = 0;
    /// Draws indexCount indices from firstIndex of the current geometry with texture (nullptr: an
    /// opaque white texel), scissored to clip. Out-of-range ranges are clamped and logged once.
    virtual void DrawRange(uint32_t firstIndex, uint32_t indexCount, const OverlayTexture* texture,
                           const Rect& clip) = 0;
};

}  // namespace eng
