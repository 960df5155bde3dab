#pragma once
// The one texture every UI draw command samples: white masks of the procedural shapes (a circle for
// circles and rounded corners, the icons) in the top band, and glyphs rasterised on demand below
// them. One texture means a canvas batches into one draw call per clip rectangle.

#include <cstdint>
#include <unordered_map>

#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"
#include "engine/ui/ImageShape.h"
#include "engine/ui/UiDrawList.h"

namespace eng {

class Font;

class UiAtlas {
public:
    static constexpr int kSize = 1024;           ///< Texture width and height, pixels.
    static constexpr int kCircleCell = 256;      ///< The circle mask's cell, pixels.
    static constexpr int kIconCell = 128;        ///< Each icon's cell, pixels.
    static constexpr int kGlyphTop = 256;        ///< First row of the glyph band.
    static constexpr int kMaxGlyphPixels = 200;  ///< Larger text is rasterised at this size and scaled.

    UiAtlas();
    UiAtlas(const UiAtlas&) = delete;
    UiAtlas& operator=(const UiAtlas&) = delete;

    const UiTexture& Texture() const { return _texture; }

    /// A texture coordinate inside the circle that is fully opaque white (plain rectangles).
    Vector2 WhiteUv() const;
    /// The uv rectangle of the circle mask or of an icon (Circle and icon shapes only). Icons are
    /// drawn into the texture on first use.
    Rect ShapeUv(ImageShape shape);

    struct Glyph {
        Rect uv;                             ///< Empty (zero size) for blank glyphs.
        int x0 = 0, y0 = 0, x1 = 0, y1 = 0;  ///< Pixel box relative to the pen, y down.
        int pixelSize = 0;                   ///< Pixels per em it was rasterised at.
    };
    /// The glyph at this raster size, rasterised into the atlas on first use. nullptr when the
    /// glyph band is full; Overflowed() then reads true until ResetGlyphs().
    const Glyph* GetGlyph(const Font& font, int fontId, int glyph, int pixelSize);
    bool Overflowed() const { return _overflowed; }
    /// Drops every cached glyph (the texture version changes).
    void ResetGlyphs();

private:
    void DrawCircle();
    void DrawIcon(ImageShape shape);

    UiTexture _texture;
    std::unordered_map<std::uint64_t, Glyph> _glyphs;
    int _shelfX = 0;
    int _shelfY = kGlyphTop;
    int _shelfHeight = 0;
    bool _overflowed = false;
    bool _iconDrawn[kImageIconCount] = {};
};

}  // namespace eng
