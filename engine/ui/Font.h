#pragma once
// A TrueType font read with stb_truetype: metrics for laying out text at any size and glyph
// bitmaps for the UI atlas. Sizes are em sizes (a font size of 40 maps the font's em square to 40
// units), the same units the text is laid out in.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

class Font {
public:
    /// Reads a .ttf file; logs an error naming the file and returns nullptr when it cannot.
    static std::unique_ptr<Font> Load(const std::string& path);
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    const std::string& Path() const { return _path; }

    /// Height above the baseline at this size (positive).
    float Ascent(float size) const;
    /// Depth below the baseline at this size (positive).
    float Descent(float size) const;
    /// Baseline-to-baseline distance at this size.
    float LineHeight(float size) const;

    /// The glyph for a Unicode code point; 0 (the font's missing-glyph box) when it has none.
    int GlyphIndex(std::uint32_t codepoint) const;
    /// Horizontal advance of a glyph at this size.
    float Advance(int glyph, float size) const;
    /// Extra advance between two glyphs at this size (usually negative or 0).
    float Kerning(int left, int right, float size) const;
    /// Width of one line of UTF-8 text (no wrapping, newlines ignored).
    float MeasureWidth(std::string_view utf8, float size) const;

    /// A glyph rendered at pixelSize pixels per em: an 8-bit coverage bitmap and its box relative
    /// to the pen on the baseline, in pixels with y growing DOWN (stb_truetype's convention).
    struct Bitmap {
        int x0 = 0, y0 = 0, x1 = 0, y1 = 0;  ///< Box; empty for blank glyphs (space).
        std::vector<std::uint8_t> coverage;  ///< (x1 - x0) * (y1 - y0) bytes, rows top to bottom.
    };
    Bitmap Rasterize(int glyph, float pixelSize) const;

private:
    struct Impl;
    Font(std::string path, std::unique_ptr<Impl> impl);

    std::string _path;
    std::unique_ptr<Impl> _impl;
};

/// Decodes the next code point of UTF-8 text at index i and advances i; malformed bytes read as
/// U+FFFD, one byte at a time, so decoding always terminates.
std::uint32_t NextCodepoint(std::string_view text, std::size_t& i);

}  // namespace eng
