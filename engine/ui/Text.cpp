/*
 * Breaks a string into lines, fits and aligns them in a rect, and emits a textured quad for each
 * glyph that has a bitmap. LayoutLines does the wrapping, ComputeLayout picks the font size and
 * drops lines that overflow, and Layout adds positions and caches the result for Populate to draw.
 * Lines are byte ranges into the text, so a layout only makes sense together with the string it
 * was made from.
 */
#include "engine/ui/Text.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Fields.h"
#include "engine/ui/Font.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiAtlas.h"
#include "engine/ui/UiMeshWriter.h"
#include "engine/ui/UiSystem.h"

namespace eng {

namespace {

bool IsSpace(char c) {
    return c == ' ' || c == '\t';
}

// Width of a byte range without its trailing spaces; end is moved back over them.
float TrimmedWidth(const Font& font, std::string_view text, std::size_t begin, std::size_t& end, float size) {
    while (end > begin && IsSpace(text[end - 1]))
        --end;
    return font.MeasureWidth(text.substr(begin, end - begin), size);
}

// Splits a word that is wider than the line into pieces that fit (at least one character each).
void BreakLongWord(const Font& font, std::string_view text, std::size_t begin, std::size_t end, float size,
                   float maxWidth, std::vector<TextLine>& lines, std::size_t& restBegin) {
    std::size_t pieceBegin = begin;
    std::size_t i = begin;
    while (i < end) {
        // Steps by whole codepoints, so a multi-byte character is never cut in two.
        std::size_t next = i;
        NextCodepoint(text, next);
        const float width = font.MeasureWidth(text.substr(pieceBegin, next - pieceBegin), size);
        // Requiring a character before i keeps pieces from being empty when one glyph alone is too
        // wide. With letters 10 wide and a limit of 25, "abcde" pushes "ab" and "cd" and leaves
        // "e" as the rest.
        if (width > maxWidth && i > pieceBegin) {
            std::size_t pieceEnd = i;
            const float w = TrimmedWidth(font, text, pieceBegin, pieceEnd, size);
            lines.push_back({pieceBegin, pieceEnd, w, 0, 0});
            pieceBegin = i;
        }
        i = next;
    }
    // The last piece is handed back instead of pushed, so the words after it can continue on the
    // same line.
    restBegin = pieceBegin;
}

}  // namespace

void Text::SetBestFit(bool on, int minSize, int maxSize) {
    _bestFit = on;
    _minSize = minSize;
    _maxSize = maxSize;
}

void Text::Reflect(Fields& f) {
    Graphic::Reflect(f);
    f("text", _text);
    f("fontSize", _fontSize);
    f("fontStyle", _fontStyle);
    f("alignment", _alignment);
    f("horizontalOverflow", _horizontalOverflow);
    f("verticalOverflow", _verticalOverflow);
    f("bestFit", _bestFit);
    f("minSize", _minSize);
    f("maxSize", _maxSize);
    f("lineSpacing", _lineSpacing);
}

// Fills lines greedily, one newline-separated paragraph at a time. A maxWidth of zero or less
// turns wrapping off, leaving only the explicit breaks. Empty text still yields one empty line, so
// its height is one line and not zero.
TextLayout Text::LayoutLines(const Font& font, std::string_view text, float size, float maxWidth,
                             float lineSpacing) {
    TextLayout layout;
    layout.fontSize = size;
    layout.lineHeight = font.LineHeight(size) * lineSpacing;
    const bool wrap = maxWidth > 0;
    std::size_t paragraphBegin = 0;
    // The comparison includes the end of the text so that a trailing newline opens a last, empty
    // line: "a\n" gives two lines.
    while (paragraphBegin <= text.size()) {
        std::size_t paragraphEnd = text.find('\n', paragraphBegin);
        if (paragraphEnd == std::string_view::npos) paragraphEnd = text.size();
        std::size_t contentEnd = paragraphEnd;
        // Drops the carriage return of a CRLF ending, which would otherwise be measured and drawn
        // as a character.
        if (contentEnd > paragraphBegin && text[contentEnd - 1] == '\r') --contentEnd;

        std::size_t lineBegin = paragraphBegin;
        std::size_t lineEnd = paragraphBegin;  // end of the last word accepted on the line
        std::size_t i = paragraphBegin;
        while (i < contentEnd) {
            // The next word: leading spaces belong to it, so spacing inside a line is kept.
            std::size_t wordEnd = i;
            while (wordEnd < contentEnd && IsSpace(text[wordEnd]))
                ++wordEnd;
            while (wordEnd < contentEnd && !IsSpace(text[wordEnd]))
                ++wordEnd;
            if (wrap) {
                // TrimmedWidth moves the end it is given, so it works on a copy. Trailing spaces
                // are left out of the width and never cause a wrap by themselves.
                std::size_t candidateEnd = wordEnd;
                const float width = TrimmedWidth(font, text, lineBegin, candidateEnd, size);
                if (width > maxWidth) {
                    // Closes the line at the last word that fitted and starts the next at this
                    // one, without its leading spaces. With characters 10 wide and a limit of 50,
                    // "aaa bbb" measures 70, so "aaa" is pushed and the new line begins at the
                    // first "b".
                    if (lineEnd > lineBegin) {
                        std::size_t end = lineEnd;
                        const float w = TrimmedWidth(font, text, lineBegin, end, size);
                        layout.lines.push_back({lineBegin, end, w, 0, 0});
                        lineBegin = i;
                        while (lineBegin < wordEnd && IsSpace(text[lineBegin]))
                            ++lineBegin;
                    }
                    // On a fresh line the word may fit after all; only one too wide by itself is
                    // broken up, and lineBegin then moves to its unpushed rest.
                    std::size_t alone = wordEnd;
                    if (TrimmedWidth(font, text, lineBegin, alone, size) > maxWidth)
                        BreakLongWord(font, text, lineBegin, wordEnd, size, maxWidth, layout.lines,
                                      lineBegin);
                }
            }
            lineEnd = wordEnd;
            i = wordEnd;
        }
        std::size_t end = std::max(lineEnd, lineBegin);
        const float w = TrimmedWidth(font, text, lineBegin, end, size);
        // Pushed even when empty, so blank paragraphs take up a line of height.
        layout.lines.push_back({lineBegin, end, w, 0, 0});
        if (paragraphEnd >= text.size()) break;
        paragraphBegin = paragraphEnd + 1;
    }
    for (const TextLine& line : layout.lines)
        layout.width = std::max(layout.width, line.width);
    layout.height = layout.lineHeight * static_cast<float>(layout.lines.size());
    return layout;
}

const Font* Text::CurrentFont() const {
    Engine* engine = Engine::Current();
    if (!engine) return nullptr;
    const UiFonts& fonts = engine->GetSystem<UiSystem>().Fonts();
    return _fontStyle == FontStyle::Bold ? fonts.bold : fonts.regular;
}

TextLayout Text::ComputeLayout(const Font& font, Vector2 size) const {
    const bool wrap = _horizontalOverflow == HorizontalWrapMode::Wrap;
    // LayoutLines reads zero as "do not wrap", so a collapsed rect passes a tiny positive width
    // instead.
    const float maxWidth = wrap ? std::fmax(size.x, 1e-3f) : 0.0f;
    TextLayout layout;
    if (_bestFit) {
        // The largest whole size whose lines fit the rect both ways.
        int lo = std::max(1, _minSize), hi = std::max(lo, _maxSize);
        // The width is tested even when wrapping, because a single character can be wider than the
        // rect. The small tolerance absorbs float rounding.
        auto fits = [&](int s) {
            const TextLayout l = LayoutLines(font, _text, static_cast<float>(s), maxWidth, _lineSpacing);
            return l.height <= size.y + 1e-3f && l.width <= size.x + 1e-3f;
        };
        // Binary search that relies on smaller sizes fitting whenever a larger one does. The
        // midpoint rounds up so that lo = mid always advances: with 10 and 11 left it tries 11,
        // where rounding down would try 10 forever. If no size fits, the smallest is used.
        while (lo < hi) {
            const int mid = (lo + hi + 1) / 2;
            if (fits(mid))
                lo = mid;
            else
                hi = mid - 1;
        }
        layout = LayoutLines(font, _text, static_cast<float>(lo), maxWidth, _lineSpacing);
    } else {
        layout = LayoutLines(font, _text, static_cast<float>(std::max(1, _fontSize)), maxWidth, _lineSpacing);
    }
    if (_verticalOverflow == VerticalWrapMode::Truncate && layout.lineHeight > 0) {
        const auto fitting = static_cast<std::size_t>(std::floor((size.y + 1e-3f) / layout.lineHeight));
        // A rect 50 high with lines of 20 keeps two of them. One line stays even when the rect is
        // too short for it.
        const std::size_t keep = std::max<std::size_t>(1, fitting);
        if (layout.lines.size() > keep) layout.lines.resize(keep);
        // Measured again because the widest line may be among those dropped.
        layout.width = 0;
        for (const TextLine& line : layout.lines)
            layout.width = std::max(layout.width, line.width);
        layout.height = layout.lineHeight * static_cast<float>(layout.lines.size());
    }
    return layout;
}

TextLayout Text::Layout() {
    const Font* font = CurrentFont();
    if (!font) return {};
    const Rect rect = GetRectTransform().LocalRect();
    // Holds the inputs the cached layout depends on. A new setting that affects the layout must be
    // added here too, or changing it would keep returning the old result.
    const CacheKey key{_text,
                       rect.width,
                       rect.height,
                       _fontSize,
                       _minSize,
                       _maxSize,
                       static_cast<int>(_fontStyle),
                       static_cast<int>(_alignment),
                       static_cast<int>(_horizontalOverflow),
                       static_cast<int>(_verticalOverflow),
                       _bestFit,
                       _lineSpacing,
                       font};
    if (key == _cacheKey) return _cached;

    TextLayout layout = ComputeLayout(*font, rect.Size());
    const int align = static_cast<int>(_alignment);
    // Alignment counts row by row through a 3 by 3 grid: 5 gives column 2 and row 1, which is
    // right and middle.
    const int column = align % 3;  // 0 left, 1 centre, 2 right
    const int row = align / 3;     // 0 upper, 1 middle, 2 lower
    float top = rect.YMax();
    // Y grows upwards and top is the upper edge of the whole block. A block taller than the rect
    // spills out equally at both ends here, and only upwards when aligned to the bottom.
    if (row == 1) top = rect.Center().y + layout.height * 0.5f;
    if (row == 2) top = rect.YMin() + layout.height;
    // The line box holds the ascent and descent centred in the line height (line spacing
    // spreads lines evenly above and below).
    const float ascent = font->Ascent(layout.fontSize);
    const float natural = font->LineHeight(layout.fontSize);
    // Half of the extra line height goes above the text. A natural height of 20 with spacing 1.5
    // gives lines of 30 and a lead of 5; with top at 100 and an ascent of 15 the baselines fall at
    // 80, 50 and so on.
    const float lead = (layout.lineHeight - natural) * 0.5f;
    for (std::size_t i = 0; i < layout.lines.size(); ++i) {
        TextLine& line = layout.lines[i];
        line.baseline = top - static_cast<float>(i) * layout.lineHeight - lead - ascent;
        line.x = column == 0   ? rect.XMin()
                 : column == 1 ? rect.Center().x - line.width * 0.5f
                               : rect.XMax() - line.width;
    }
    _cacheKey = key;
    _cached = layout;
    return layout;
}

float Text::PreferredWidth() {
    const Font* font = CurrentFont();
    if (!font) return 0;
    // Measured without wrapping at the plain font size; best fit and truncation play no part.
    return LayoutLines(*font, _text, static_cast<float>(std::max(1, _fontSize)), 0, _lineSpacing).width;
}

float Text::PreferredHeight() {
    const Font* font = CurrentFont();
    if (!font) return 0;
    // With wrapping on, the height depends on the current width of the rect, so the width has to
    // be settled before this is asked.
    const float width =
        _horizontalOverflow == HorizontalWrapMode::Wrap ? std::fmax(GetRectTransform().Size().x, 1e-3f) : 0;
    return LayoutLines(*font, _text, static_cast<float>(std::max(1, _fontSize)), width, _lineSpacing).height;
}

void Text::Populate(UiMeshWriter& writer) {
    if (_text.empty()) return;
    // Follows the same bold rule as CurrentFont, which Layout measures with. Both must yield the
    // same font, or the glyph advances stop matching the line widths.
    const Font* font = _fontStyle == FontStyle::Bold ? writer.Fonts().bold : writer.Fonts().regular;
    if (!font) return;
    const TextLayout layout = Layout();
    if (layout.lines.empty() || layout.fontSize <= 0) return;

    const UiAffine& m = writer.Transform();
    const float pixelsPerUnit = m.ScaleX();
    if (pixelsPerUnit <= 0) return;
    // Glyphs are rasterized at their on-screen size, so scaled text is not a stretched bitmap:
    // size 20 at 1.5 pixels per unit asks for 30.
    const int rasterSize = std::clamp(static_cast<int>(std::lround(layout.fontSize * pixelsPerUnit)), 1,
                                      UiAtlas::kMaxGlyphPixels);
    // Derived from the clamped size, so quads keep their proper dimensions even when the raster
    // size hits the limit.
    const float rasterPerUnit = rasterSize / layout.fontSize;  // glyph pixels per local unit
    const int fontId = font == writer.Fonts().bold && font != writer.Fonts().regular ? 1 : 0;
    // Rotated, skewed or mirrored text skips the pixel snapping, whose per-axis division only
    // holds for a plain positive scale.
    const bool axisAligned = m.b == 0 && m.c == 0 && m.a > 0 && m.d > 0;

    for (const TextLine& line : layout.lines) {
        Vector2 pen{line.x, line.baseline};
        if (axisAligned) {
            // Start each line on a whole pixel so glyph bitmaps map onto pixels one to one.
            const Vector2 s = m.Apply(pen);
            // The rounding error is in pixels and is divided by the scale to get local units:
            // landing at 10.4 with a scale of 2 shifts the pen by -0.2.
            pen.x += (std::round(s.x) - s.x) / m.a;
            pen.y += (std::round(s.y) - s.y) / m.d;
        }
        // No kerning is applied before the first glyph of a line.
        int previous = -1;
        const std::string_view text(_text);
        // NextCodepoint advances i, which is why the loop has no step of its own.
        for (std::size_t i = line.begin; i < line.end;) {
            const std::uint32_t cp = NextCodepoint(text, i);
            const int glyph = font->GlyphIndex(cp);
            if (previous >= 0) pen.x += font->Kerning(previous, glyph, layout.fontSize);
            previous = glyph;
            // Glyphs without a bitmap add no quad, but the pen still moves past them below.
            if (const UiAtlas::Glyph* g = writer.Atlas().GetGlyph(*font, fontId, glyph, rasterSize);
                g && g->uv.width > 0) {
                // Glyph offsets run downwards from the baseline while local y runs upwards, so y1
                // gives the bottom edge and y0 the top.
                const auto quad =
                    Rect::MinMaxRect(pen.x + g->x0 / rasterPerUnit, pen.y - g->y1 / rasterPerUnit,
                                     pen.x + g->x1 / rasterPerUnit, pen.y - g->y0 / rasterPerUnit);
                writer.AddQuadFlippedV(quad, g->uv);
            }
            // Advances at the layout size, not the raster size, so rounding to whole glyph pixels
            // does not build up along the line.
            pen.x += font->Advance(glyph, layout.fontSize);
        }
    }
}

}  // namespace eng
