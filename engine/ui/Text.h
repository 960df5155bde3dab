#pragma once
// A label in DejaVu Sans: size, colour, nine-way alignment, word wrapping, optional best fit.
// Layout happens in the label's local units (font size = em size in those units); glyphs are
// rasterised for the pixel size they end up at on screen, so text stays sharp at any scale.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Vector2.h"
#include "engine/ui/Graphic.h"

namespace eng {

class Fields;
class Font;

enum class TextAnchor : int {
    UpperLeft = 0,
    UpperCenter = 1,
    UpperRight = 2,
    MiddleLeft = 3,
    MiddleCenter = 4,
    MiddleRight = 5,
    LowerLeft = 6,
    LowerCenter = 7,
    LowerRight = 8,
};

enum class FontStyle : int {
    Normal = 0,
    Bold = 1,
};

enum class HorizontalWrapMode : int {
    Wrap = 0,      ///< Lines break at spaces (inside a word when one word is too long).
    Overflow = 1,  ///< Lines run past the rect.
};

enum class VerticalWrapMode : int {
    Truncate = 0,  ///< Lines that do not fit the rect's height are dropped (the first always shows).
    Overflow = 1,
};

/// One laid-out line: a byte range of the text and its position in the label's local space.
struct TextLine {
    std::size_t begin = 0;  ///< Byte offsets into the text; trailing spaces excluded.
    std::size_t end = 0;
    float width = 0;     ///< Local units.
    float x = 0;         ///< Left end of the line.
    float baseline = 0;  ///< y of the baseline.
};

struct TextLayout {
    std::vector<TextLine> lines;
    float fontSize = 0;    ///< The size used (differs from the authored one under best fit).
    float lineHeight = 0;  ///< Baseline to baseline.
    float width = 0;       ///< The widest line.
    float height = 0;      ///< lines * lineHeight.
};

class Text final : public Graphic {
public:
    const std::string& GetText() const { return _text; }
    void SetText(const std::string& text) { _text = text; }
    int FontSize() const { return _fontSize; }
    void SetFontSize(int size) { _fontSize = size; }
    FontStyle GetFontStyle() const { return _fontStyle; }
    void SetFontStyle(FontStyle style) { _fontStyle = style; }
    TextAnchor Alignment() const { return _alignment; }
    void SetAlignment(TextAnchor alignment) { _alignment = alignment; }
    HorizontalWrapMode HorizontalOverflow() const { return _horizontalOverflow; }
    void SetHorizontalOverflow(HorizontalWrapMode mode) { _horizontalOverflow = mode; }
    VerticalWrapMode VerticalOverflow() const { return _verticalOverflow; }
    void SetVerticalOverflow(VerticalWrapMode mode) { _verticalOverflow = mode; }
    bool BestFit() const { return _bestFit; }
    void SetBestFit(bool on, int minSize = 10, int maxSize = 40);
    float LineSpacing() const { return _lineSpacing; }
    void SetLineSpacing(float spacing) { _lineSpacing = spacing; }

    /// The layout for the current rect (empty when no font could be read).
    TextLayout Layout();
    /// Width of the widest line without wrapping, at the authored size.
    float PreferredWidth();
    /// Height of all lines wrapped to the current width, at the authored size.
    float PreferredHeight();

    /// Lays out text at one size; maxWidth <= 0 means no wrapping.
    static TextLayout LayoutLines(const Font& font, std::string_view text, float size, float maxWidth,
                                  float lineSpacing);

    void Populate(UiMeshWriter& writer) override;
    void Reflect(Fields& f) override;

private:
    const Font* CurrentFont() const;
    TextLayout ComputeLayout(const Font& font, Vector2 size) const;

    std::string _text;
    int _fontSize = 40;  ///< Em size in local units. [Limit: >= 1]
    FontStyle _fontStyle = FontStyle::Normal;
    TextAnchor _alignment = TextAnchor::UpperLeft;
    HorizontalWrapMode _horizontalOverflow = HorizontalWrapMode::Wrap;
    VerticalWrapMode _verticalOverflow = VerticalWrapMode::Truncate;
    bool _bestFit = false;
    int _minSize = 10;  ///< Best fit only.
    int _maxSize = 40;
    float _lineSpacing = 1.0f;  ///< Multiplies the font's line height.

    // Layout of the last Populate/Layout, reused while nothing it depends on changes.
    struct CacheKey {
        std::string text;
        float width = -1, height = -1;
        int fontSize = 0, minSize = 0, maxSize = 0, style = 0, alignment = 0, wrap = 0, vertical = 0;
        bool bestFit = false;
        float lineSpacing = 0;
        const Font* font = nullptr;
        bool operator==(const CacheKey&) const = default;
    };
    CacheKey _cacheKey;
    TextLayout _cached;
};

}  // namespace eng
