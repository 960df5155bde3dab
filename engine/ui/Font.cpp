/*
 * Loads a whole font file into memory and answers metric and bitmap queries through stb_truetype.
 * The library reports font units, and every query scales them by size / unitsPerEm, so layout
 * widths and rasterized glyphs agree at the same size. Load is the only way to get a Font and
 * returns one only after the library has accepted the data. MeasureWidth relies on NextCodepoint
 * to split its UTF-8 text.
 */
#include "engine/ui/Font.h"

#include <fstream>

#include "engine/core/Log.h"
#include "stb_truetype.h"

namespace eng {

struct Font::Impl {
    // The info below points into these bytes and does not copy them, so they must not be resized
    // or freed while it is in use.
    std::vector<unsigned char> data;
    stbtt_fontinfo info{};
    int unitsPerEm = 2048;
    int ascent = 0, descent = 0, lineGap = 0;  // font units; descent negative as stored

    // With 2048 units per em and size 40, an advance of 1024 units becomes 20.
    float EmScale(float size) const { return size / static_cast<float>(unitsPerEm); }
};

Font::Font(std::string path, std::unique_ptr<Impl> impl) : _path(std::move(path)), _impl(std::move(impl)) {}

// Defined here because unique_ptr needs the complete Impl to delete it, and the header only
// declares it.
Font::~Font() = default;

std::unique_ptr<Font> Font::Load(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        Log::Error("Font: cannot open '" + path + "'");
        return nullptr;
    }
    auto impl = std::make_unique<Impl>();
    in.seekg(0, std::ios::end);
    const std::streamoff length = in.tellg();
    in.seekg(0, std::ios::beg);
    if (length > 0) {
        impl->data.resize(static_cast<std::size_t>(length));
        in.read(reinterpret_cast<char*>(impl->data.data()), length);
        // A partial read is dropped whole, so it fails the length check below just as an empty
        // file does.
        if (!in) impl->data.clear();
    }
    // Must come first: stb_truetype is never told the buffer's length.
    if (impl->data.size() < 12) {
        Log::Error("Font: '" + path + "' is not a TrueType font (file too short)");
        return nullptr;
    }
    const int offset = stbtt_GetFontOffsetForIndex(impl->data.data(), 0);
    if (offset < 0 || !stbtt_InitFont(&impl->info, impl->data.data(), offset)) {
        Log::Error("Font: '" + path + "' is not a TrueType font");
        return nullptr;
    }
    // The em size is what font sizes mean; 1 / ScaleForMappingEmToPixels(1) gives unitsPerEm.
    const float scale = stbtt_ScaleForMappingEmToPixels(&impl->info, 1.0f);
    // Adding 0.5 rounds to nearest; otherwise a quotient of 2047.9999 would be cut to 2047.
    if (scale > 0) impl->unitsPerEm = static_cast<int>(1.0f / scale + 0.5f);
    stbtt_GetFontVMetrics(&impl->info, &impl->ascent, &impl->descent, &impl->lineGap);
    return std::unique_ptr<Font>(new Font(path, std::move(impl)));
}

float Font::Ascent(float size) const {
    return _impl->ascent * _impl->EmScale(size);
}

float Font::Descent(float size) const {
    return -_impl->descent * _impl->EmScale(size);
}

float Font::LineHeight(float size) const {
    // Descent is stored negative, so subtracting it adds the depth: 1600 - (-400) + 48 = 2048
    // units.
    return (_impl->ascent - _impl->descent + _impl->lineGap) * _impl->EmScale(size);
}

int Font::GlyphIndex(std::uint32_t codepoint) const {
    return stbtt_FindGlyphIndex(&_impl->info, static_cast<int>(codepoint));
}

float Font::Advance(int glyph, float size) const {
    int advance = 0, lsb = 0;
    stbtt_GetGlyphHMetrics(&_impl->info, glyph, &advance, &lsb);
    return advance * _impl->EmScale(size);
}

float Font::Kerning(int left, int right, float size) const {
    return stbtt_GetGlyphKernAdvance(&_impl->info, left, right) * _impl->EmScale(size);
}

float Font::MeasureWidth(std::string_view utf8, float size) const {
    float width = 0;
    // -1 means there is no glyph to the left yet, so the first one gets no kerning. Glyph 0 is
    // valid and does kern.
    int previous = -1;
    for (std::size_t i = 0; i < utf8.size();) {
        const std::uint32_t cp = NextCodepoint(utf8, i);
        // Skipped without resetting previous, so the characters on either side of a line break are
        // kerned as neighbours.
        if (cp == '\n' || cp == '\r') continue;
        const int glyph = GlyphIndex(cp);
        if (previous >= 0) width += Kerning(previous, glyph, size);
        width += Advance(glyph, size);
        previous = glyph;
    }
    return width;
}

Font::Bitmap Font::Rasterize(int glyph, float pixelSize) const {
    Bitmap bitmap;
    const float scale = _impl->EmScale(pixelSize);
    // Blank glyphs return an empty box and no coverage; callers still need Advance to move the
    // pen.
    if (stbtt_IsGlyphEmpty(&_impl->info, glyph)) return bitmap;
    stbtt_GetGlyphBitmapBox(&_impl->info, glyph, scale, scale, &bitmap.x0, &bitmap.y0, &bitmap.x1,
                            &bitmap.y1);
    const int w = bitmap.x1 - bitmap.x0;
    const int h = bitmap.y1 - bitmap.y0;
    if (w <= 0 || h <= 0) {
        bitmap = {};
        return bitmap;
    }
    bitmap.coverage.assign(static_cast<std::size_t>(w) * static_cast<std::size_t>(h), 0);
    // The stride equals the width, so rows are packed without padding, as the size of coverage
    // requires.
    stbtt_MakeGlyphBitmap(&_impl->info, bitmap.coverage.data(), w, h, w, scale, scale, glyph);
    return bitmap;
}

// Reads the byte at i unchecked, so i must be below text.size(). Every path advances i by at least
// one.
std::uint32_t NextCodepoint(std::string_view text, std::size_t& i) {
    constexpr std::uint32_t kReplacement = 0xFFFD;
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned char b0 = byte(i);
    int length = 0;
    std::uint32_t cp = 0;
    if (b0 < 0x80) {
        ++i;
        return b0;
    } else if ((b0 & 0xE0) == 0xC0) {
        // The lead byte gives the length and top bits, and each following byte adds six: C3 A9
        // starts as 3 and becomes (3 << 6) | 0x29 = 0xE9.
        length = 2;
        cp = b0 & 0x1F;
    } else if ((b0 & 0xF0) == 0xE0) {
        length = 3;
        cp = b0 & 0x0F;
    } else if ((b0 & 0xF8) == 0xF0) {
        length = 4;
        cp = b0 & 0x07;
    } else {
        ++i;
        return kReplacement;
    }
    // A sequence cut off by the end of the text uses up one byte only, so a final E2 82 reads as
    // two U+FFFD.
    if (i + static_cast<std::size_t>(length) > text.size()) {
        ++i;
        return kReplacement;
    }
    for (int k = 1; k < length; ++k) {
        const unsigned char b = byte(i + static_cast<std::size_t>(k));
        if ((b & 0xC0) != 0x80) {
            // Only the lead byte is skipped, so the byte that broke the sequence is decoded next:
            // C3 41 gives U+FFFD and then 'A'.
            ++i;
            return kReplacement;
        }
        cp = (cp << 6) | (b & 0x3F);
    }
    i += static_cast<std::size_t>(length);
    // Overlong forms and surrogates are not characters.
    static constexpr std::uint32_t kMinimum[5] = {0, 0, 0x80, 0x800, 0x10000};
    // By now i is past the whole sequence, so the overlong C0 80 gives a single U+FFFD.
    if (cp < kMinimum[length] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return kReplacement;
    return cp;
}

}  // namespace eng
