/*
 * Builds a single alpha texture from signed distance functions and rasterised glyphs, and hands
 * out uv rectangles into it. The circle is drawn in the constructor, an icon on its first
 * ShapeUv() call and a glyph on its first GetGlyph() call. Shapes stay in rows 0 to kGlyphTop - 1
 * while glyphs fill shelves from kGlyphTop up, which lets ResetGlyphs() empty one band without
 * touching the other. Later changes to the pixels bump the texture's version, which tells the
 * renderer to upload again.
 */
#include "engine/ui/UiAtlas.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>

#include "engine/math/Vector2Int.h"
#include "engine/ui/Font.h"

namespace eng {

// Counting starts at 1 because id 0 means the white texture; the atomic increment gives each
// caller a different number, even across threads.
std::uint32_t NextUiTextureId() {
    // Ids only have to be unique while the renderer caches uploads; a process-wide counter keeps
    // them unique across engines created one after another in tests.
    static std::atomic<std::uint32_t> next{1};
    return next++;
}

namespace {

// Signed distance helpers for the procedural masks, in cell units ([-1, 1] across a cell, y up);
// negative inside.
float Circle(Vector2 p, Vector2 c, float r) {
    return (p - c).Magnitude() - r;
}

// Outside the box the positive parts of q give the distance to the nearest edge or corner. Inside,
// both parts are negative and the larger one wins: at the centre of a {0.17, 0.7} box the result
// is -0.17.
float Box(Vector2 p, Vector2 c, Vector2 half) {
    const Vector2 q{std::fabs(p.x - c.x) - half.x, std::fabs(p.y - c.y) - half.y};
    const Vector2 outside{std::fmax(q.x, 0.0f), std::fmax(q.y, 0.0f)};
    return outside.Magnitude() + std::fmin(std::fmax(q.x, q.y), 0.0f);
}

// Projects p onto the line through a and b and clamps the result to the segment, so the ends come
// out round with radius r. a and b must differ, as the division is by their squared distance.
float Segment(Vector2 p, Vector2 a, Vector2 b, float r) {
    const Vector2 pa = p - a;
    const Vector2 ba = b - a;
    const float h = Mathf::Clamp01(Vector2::Dot(pa, ba) / Vector2::Dot(ba, ba));
    return (pa - ba * h).Magnitude() - r;
}

// Keeps the smallest squared distance to an edge in d, so one square root at the end is enough,
// and flips s at each edge crossing to tell inside from outside. This also holds for concave
// outlines such as the star, and for either winding.
template <std::size_t N>
float Polygon(Vector2 p, const std::array<Vector2, N>& v) {
    constexpr std::size_t n = N;
    float d = Vector2::Dot(p - v[0], p - v[0]);
    float s = 1.0f;
    for (std::size_t i = 0, j = n - 1; i < n; j = i, ++i) {
        const Vector2 e = v[j] - v[i];
        const Vector2 w = p - v[i];
        const Vector2 b = w - e * Mathf::Clamp01(Vector2::Dot(w, e) / Vector2::Dot(e, e));
        d = std::fmin(d, Vector2::Dot(b, b));
        const bool c1 = p.y >= v[i].y, c2 = p.y<v[j].y, c3 = e.x * w.y> e.y * w.x;
        if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) s = -s;
    }
    return s * std::sqrt(d);
}

float Ring(Vector2 p, Vector2 c, float r, float halfWidth) {
    return std::fabs((p - c).Magnitude() - r) - halfWidth;
}

// fmin joins two shapes, fmax intersects them, and fmax with a negated distance cuts one out of
// the other.
float IconDistance(ImageShape shape, Vector2 p) {
    switch (shape) {
        case ImageShape::Play:
            return Polygon(p, std::array<Vector2, 3>{{{-0.5f, -0.72f}, {0.78f, 0.0f}, {-0.5f, 0.72f}}});
        case ImageShape::Pause:
            return std::fmin(Box(p, {-0.33f, 0}, {0.17f, 0.7f}), Box(p, {0.33f, 0}, {0.17f, 0.7f}));
        case ImageShape::Gear: {
            static const std::array<Vector2, 8> turns = [] {
                std::array<Vector2, 8> t;
                for (int k = 0; k < 8; ++k) {
                    const float a = -k * Mathf::PI / 4.0f;
                    t[static_cast<std::size_t>(k)] = {std::cos(a), std::sin(a)};
                }
                return t;
            }();
            float d = Circle(p, {0, 0}, 0.6f);
            for (const Vector2& r : turns) {
                // Turning p by -k * 45 degrees brings tooth k onto the +x axis, so one box serves
                // for eight teeth. It spans x from 0.55 to 0.89 and thus overlaps the disc of
                // radius 0.6.
                const Vector2 q{r.x * p.x - r.y * p.y, r.y * p.x + r.x * p.y};
                d = std::fmin(d, Box(q, {0.72f, 0}, {0.17f, 0.14f}));
            }
            return std::fmax(d, -Circle(p, {0, 0}, 0.25f));
        }
        case ImageShape::Cross:
            return std::fmin(Segment(p, {-0.6f, -0.6f}, {0.6f, 0.6f}, 0.15f),
                             Segment(p, {-0.6f, 0.6f}, {0.6f, -0.6f}, 0.15f));
        case ImageShape::Check:
            return std::fmin(Segment(p, {-0.65f, 0.02f}, {-0.2f, -0.48f}, 0.14f),
                             Segment(p, {-0.2f, -0.48f}, {0.68f, 0.55f}, 0.14f));
        case ImageShape::Coin:
            return std::fmax(Circle(p, {0, 0}, 0.85f), -Ring(p, {0, 0}, 0.62f, 0.06f));
        case ImageShape::Arrow:
            return std::fmin(
                Box(p, {-0.25f, 0}, {0.5f, 0.15f}),
                Polygon(p, std::array<Vector2, 3>{{{0.1f, -0.6f}, {0.85f, 0.0f}, {0.1f, 0.6f}}}));
        case ImageShape::Star: {
            static const std::array<Vector2, 10> points = [] {
                std::array<Vector2, 10> v;
                for (int k = 0; k < 10; ++k) {
                    const float r = k % 2 == 0 ? 0.9f : 0.38f;
                    const float a = Mathf::PI / 2.0f + k * Mathf::PI / 5.0f;
                    v[static_cast<std::size_t>(k)] = {r * std::cos(a), r * std::sin(a) - 0.05f};
                }
                return v;
            }();
            return Polygon(p, points);
        }
        case ImageShape::Heart:
            return std::fmin(
                std::fmin(Circle(p, {-0.33f, 0.25f}, 0.38f), Circle(p, {0.33f, 0.25f}, 0.38f)),
                Polygon(p, std::array<Vector2, 3>{{{-0.68f, 0.1f}, {0.68f, 0.1f}, {0.0f, -0.75f}}}));
        case ImageShape::Lock: {
            const float body = Box(p, {0, -0.3f}, {0.6f, 0.45f});
            const float arc = std::fmax(Ring(p, {0, 0.2f}, 0.35f, 0.1f), 0.2f - p.y);
            const float legs = std::fmin(Segment(p, {-0.35f, 0.2f}, {-0.35f, -0.1f}, 0.1f),
                                         Segment(p, {0.35f, 0.2f}, {0.35f, -0.1f}, 0.1f));
            const float hole = std::fmin(Circle(p, {0, -0.2f}, 0.12f), Box(p, {0, -0.4f}, {0.05f, 0.15f}));
            return std::fmax(std::fmin(body, std::fmin(arc, legs)), -hole);
        }
        case ImageShape::Key: {
            const float ring = Ring(p, {-0.45f, 0}, 0.25f, 0.1f);
            const float shaft = Box(p, {0.2f, 0}, {0.45f, 0.09f});
            const float teeth =
                std::fmin(Box(p, {0.55f, -0.17f}, {0.06f, 0.12f}), Box(p, {0.32f, -0.15f}, {0.06f, 0.1f}));
            return std::fmin(ring, std::fmin(shaft, teeth));
        }
        case ImageShape::Speaker: {
            const float body = Polygon(p, std::array<Vector2, 6>{{{-0.75f, -0.25f},
                                                                  {-0.45f, -0.25f},
                                                                  {-0.05f, -0.6f},
                                                                  {-0.05f, 0.6f},
                                                                  {-0.45f, 0.25f},
                                                                  {-0.75f, 0.25f}}});
            const Vector2 c{-0.05f, 0};
            // Negative only to the right of c and within a slope of 0.9, about 42 degrees up or
            // down, which trims the two rings to arcs.
            const float cone = std::fabs(p.y) - (p.x - c.x) * 0.9f;
            const float wave1 = std::fmax(Ring(p, c, 0.4f, 0.07f), cone);
            const float wave2 = std::fmax(Ring(p, c, 0.72f, 0.07f), cone);
            return std::fmin(body, std::fmin(wave1, wave2));
        }
        default:
            return 1.0f;
    }
}

// The cell of each icon, counted left to right, top band first.
Vector2Int IconCellOrigin(ImageShape shape) {
    // Needs the icons to be consecutive in ImageShape, starting with Play. Index 7 gives column 1
    // of row 1, so its cell starts at (384, 128). Two rows of six end exactly at kGlyphTop; a
    // thirteenth icon would land among the glyphs.
    const int index = static_cast<int>(shape) - static_cast<int>(ImageShape::Play);
    const int columns = (UiAtlas::kSize - UiAtlas::kCircleCell) / UiAtlas::kIconCell;  // 6
    return {UiAtlas::kCircleCell + (index % columns) * UiAtlas::kIconCell,
            (index / columns) * UiAtlas::kIconCell};
}

}  // namespace

UiAtlas::UiAtlas() {
    _texture.id = NextUiTextureId();
    // Every mask is white, so only coverage is kept: a quarter of the memory of RGBA, here and in
    // the driver. Sampled as (1, 1, 1, a), filtering at mask edges never darkens the tint.
    _texture.format = UiTextureFormat::A8;
    _texture.width = kSize;
    _texture.height = kSize;
    _texture.pixels.assign(static_cast<std::size_t>(kSize) * kSize, 0);
    DrawCircle();
    _texture.version = 1;
}

namespace {

void PutCoverage(UiTexture& texture, int x, int y, float coverage) {
    const std::size_t at = static_cast<std::size_t>(y) * UiAtlas::kSize + static_cast<std::size_t>(x);
    texture.pixels[at] = static_cast<std::uint8_t>(std::lround(Mathf::Clamp01(coverage) * 255.0f));
}

}  // namespace

void UiAtlas::DrawCircle() {
    // Radius to the cell edge, one pixel of antialiasing centred on it. Row 0 is the bottom.
    const float half = kCircleCell / 2.0f;
    for (int y = 0; y < kCircleCell; ++y) {
        for (int x = 0; x < kCircleCell; ++x) {
            const Vector2 p{(x + 0.5f - half), (y + 0.5f - half)};
            // Equals 128 - |p| before clamping: full coverage up to 127 pixels from the centre,
            // half at 127.5 and none from 128 on, so the ramp stays inside the cell.
            PutCoverage(_texture, x, y, 0.5f - (p.Magnitude() - (half - 0.5f)));
        }
    }
}

void UiAtlas::DrawIcon(ImageShape shape) {
    const float iconHalf = kIconCell / 2.0f;
    const Vector2Int origin = IconCellOrigin(shape);
    for (int y = 0; y < kIconCell; ++y) {
        for (int x = 0; x < kIconCell; ++x) {
            const Vector2 p{(x + 0.5f - iconHalf) / iconHalf, (y + 0.5f - iconHalf) / iconHalf};
            // The distance is in cell units, and multiplying by iconHalf (64) turns it into
            // pixels. A pixel centre on the outline gets 0.5; half a pixel further in it reaches
            // 1.
            PutCoverage(_texture, origin.x + x, origin.y + y, 0.5f - IconDistance(shape, p) * iconHalf);
        }
    }
    ++_texture.version;
}

Vector2 UiAtlas::WhiteUv() const {
    return {0.5f * kCircleCell / kSize, 0.5f * kCircleCell / kSize};
}

Rect UiAtlas::ShapeUv(ImageShape shape) {
    const float inv = 1.0f / kSize;
    if (IsIcon(shape)) {
        const int index = static_cast<int>(shape) - static_cast<int>(ImageShape::Play);
        if (!_iconDrawn[index]) {
            DrawIcon(shape);
            _iconDrawn[index] = true;
        }
        const Vector2Int o = IconCellOrigin(shape);
        return {o.x * inv, o.y * inv, kIconCell * inv, kIconCell * inv};
    }
    return {0, 0, kCircleCell * inv, kCircleCell * inv};
}

const UiAtlas::Glyph* UiAtlas::GetGlyph(const Font& font, int fontId, int glyph, int pixelSize) {
    // Clamped before the key is built, so sizes 200 and 300 share one entry, and the size fits its
    // 16 bits of the key.
    pixelSize = std::clamp(pixelSize, 1, kMaxGlyphPixels);
    const std::uint64_t key = (static_cast<std::uint64_t>(fontId) << 48) |
                              (static_cast<std::uint64_t>(pixelSize) << 32) |
                              static_cast<std::uint32_t>(glyph);
    if (auto it = _glyphs.find(key); it != _glyphs.end()) return &it->second;

    Font::Bitmap bitmap = font.Rasterize(glyph, static_cast<float>(pixelSize));
    Glyph entry;
    entry.pixelSize = pixelSize;
    entry.x0 = bitmap.x0;
    entry.y0 = bitmap.y0;
    entry.x1 = bitmap.x1;
    entry.y1 = bitmap.y1;
    const int w = bitmap.x1 - bitmap.x0;
    const int h = bitmap.y1 - bitmap.y0;
    // A blank glyph takes no shelf room and leaves the version alone, but it is still cached, with
    // an empty uv.
    if (w > 0 && h > 0) {
        constexpr int kPad = 1;  // a transparent border keeps filtering from picking up neighbours
        // Shelves are filled from left to right. A first glyph of 20 x 30 pixels goes to (1, 257)
        // and leaves _shelfX at 21 and _shelfHeight at 31; the next shelf then starts at row 288.
        if (_shelfX + w + kPad > kSize) {
            _shelfX = 0;
            _shelfY += _shelfHeight + kPad;
            _shelfHeight = 0;
        }
        // Nothing is cached for a glyph that finds no room, so the same request is tried afresh
        // once ResetGlyphs() has made space.
        if (_shelfY + h + kPad > kSize || w + kPad > kSize) {
            _overflowed = true;
            return nullptr;
        }
        const int x = _shelfX + kPad;
        const int y = _shelfY + kPad;
        for (int row = 0; row < h; ++row) {
            for (int col = 0; col < w; ++col) {
                const std::size_t at =
                    static_cast<std::size_t>(y + row) * kSize + static_cast<std::size_t>(x + col);
                _texture.pixels[at] = bitmap.coverage[static_cast<std::size_t>(row) * w + col];
            }
        }
        _shelfX += w + kPad;
        _shelfHeight = std::max(_shelfHeight, h + kPad);
        const float inv = 1.0f / kSize;
        // Glyph rows are stored top to bottom: uv.y is the glyph's top edge.
        entry.uv = {x * inv, y * inv, w * inv, h * inv};
        ++_texture.version;
    }
    // Pointers to unordered_map elements survive later insertions and rehashing, so results stay
    // usable while more glyphs are added; ResetGlyphs() ends their life.
    return &_glyphs.emplace(key, entry).first->second;
}

// Glyph pointers and uv rectangles handed out earlier are void after this. The pixels have to be
// zeroed as well, because GetGlyph() writes just the glyph itself and relies on the border around
// it being transparent already.
void UiAtlas::ResetGlyphs() {
    _glyphs.clear();
    for (int y = kGlyphTop; y < kSize; ++y) {
        for (int x = 0; x < kSize; ++x) {
            _texture.pixels[static_cast<std::size_t>(y) * kSize + static_cast<std::size_t>(x)] = 0;
        }
    }
    _shelfX = 0;
    _shelfY = kGlyphTop;
    _shelfHeight = 0;
    _overflowed = false;
    ++_texture.version;
}

}  // namespace eng
