// Text layout against DejaVu Sans' own metrics: widths, wrapping, alignment, best fit, and the
// glyph quads that reach the draw list.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "UiFixture.h"
#include "engine/ui/Font.h"
#include "engine/ui/Text.h"

namespace eng::test {
namespace {

// From the font's hmtx/hhea tables: 2048 units per em, digits advance 1303 units, the space
// 651, ascent 1901, descent 483, no line gap.
constexpr float kDigit = 1303.0f / 2048.0f;
constexpr float kLine = (1901.0f + 483.0f) / 2048.0f;

class TextTest : public UiFixture {
protected:
    const Font& Regular() { return *Ui().Fonts().regular; }
    // Cuts the text at the byte offsets held in the layout, end exclusive, so it needs the same
    // string the layout was made from. A blank line has begin equal to end and comes out as "".
    static std::vector<std::string> Lines(const std::string& text, const TextLayout& layout) {
        std::vector<std::string> lines;
        for (const TextLine& l : layout.lines)
            lines.push_back(text.substr(l.begin, l.end - l.begin));
        return lines;
    }
    // Builds a new canvas per call and overwrites the canvas member, so a test that calls it again
    // must destroy the previous one first. The rect has a central pivot, which puts local
    // coordinates at -size/2..size/2. No frame is run here; callers finish setting up the label
    // and then call Frame() if they need one.
    Text& MakeLabel(const std::string& text, Vector2 size, int fontSize) {
        canvas = MakeCanvas();
        RectTransform& rect = AddRect(canvas, "Label", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, size);
        Text& label = *rect.GameObject().AddComponent<Text>();
        label.SetText(text);
        label.SetFontSize(fontSize);
        return label;
    }
    GameObject* canvas = nullptr;
};

TEST_F(TextTest, WidthsAndLineHeightFollowTheFontMetrics) {
    // Regular() dereferences this pointer, so a missing font has to end the test here.
    ASSERT_NE(Ui().Fonts().regular, nullptr);
    // The 0 is the wrapping width and means no limit; ten digits at size 100 then stay on one
    // line, 636.2 units wide.
    const TextLayout l = Text::LayoutLines(Regular(), "1234567890", 100, 0, 1);
    ASSERT_EQ(l.lines.size(), 1u);
    EXPECT_NEAR(l.width, 10 * kDigit * 100, 0.01f);
    EXPECT_NEAR(l.lineHeight, kLine * 100, 0.01f);
    // Two digits and a space add up to 3257 font units, 63.6 at size 40.
    EXPECT_NEAR(Regular().MeasureWidth("1 1", 40), (2 * 1303 + 651) / 2048.0f * 40, 0.01f);
    // Sizes scale linearly; trailing spaces do not count.
    EXPECT_NEAR(Text::LayoutLines(Regular(), "42  ", 50, 0, 1).width, 2 * kDigit * 50, 0.01f);
    Text& label = MakeLabel("1234567890", {2000, 200}, 60);
    EXPECT_NEAR(label.PreferredWidth(), 10 * kDigit * 60, 0.01f);
    // The bold face is wider.
    EXPECT_GT(Ui().Fonts().bold->MeasureWidth("1234567890", 60), label.PreferredWidth());
}

TEST_F(TextTest, WrapsAtSpacesAndBreaksWordsLongerThanALine) {
    const std::string text = "one two three";
    // The extra unit keeps rounding from pushing "two" down a line, yet is far too little to let
    // "three" in. The space at the break belongs to neither line.
    const float fits = Regular().MeasureWidth("one two", 40) + 1;
    EXPECT_EQ(Lines(text, Text::LayoutLines(Regular(), text, 40, fits, 1)),
              (std::vector<std::string>{"one two", "three"}));
    EXPECT_EQ(Lines(text, Text::LayoutLines(Regular(), text, 40, 0, 1)),
              (std::vector<std::string>{"one two three"}));
    // Newlines break even with no width limit, and two in a row leave an empty line between them.
    const std::string lines = "a\n\nb c";
    EXPECT_EQ(Lines(lines, Text::LayoutLines(Regular(), lines, 40, 0, 1)),
              (std::vector<std::string>{"a", "", "b c"}));

    const std::string digits = "12345678901234567890";
    // Five digits take 127.2 units and the limit is 127.7; a sixth would need 152.7. With no space
    // to break at, the line must end between digits.
    const float narrow = 5 * kDigit * 40 + 0.5f;  // five digits per line
    const TextLayout broken = Text::LayoutLines(Regular(), digits, 40, narrow, 1);
    EXPECT_EQ(Lines(digits, broken), (std::vector<std::string>{"12345", "67890", "12345", "67890"}));
    for (const TextLine& line : broken.lines)
        EXPECT_LE(line.width, narrow);
}

// Spells out each anchor as a column and a row, so the expected position is worked out without
// relying on the enum's values.
struct AlignCase {
    TextAnchor anchor;
    int column;  // 0 left, 1 centre, 2 right
    int row;     // 0 top, 1 middle, 2 bottom
};

class TextAlignTest : public TextTest, public ::testing::WithParamInterface<AlignCase> {};

TEST_P(TextAlignTest, LinesSitWhereTheAnchorSays) {
    const AlignCase c = GetParam();
    // The lines differ in width, 63.6 and 127.2 units, so aligning the block as a whole instead of
    // line by line would fail: right-aligned, they start at 236.4 and 172.8.
    Text& label = MakeLabel("12\n1234", {600, 400}, 50);  // rect x -300..300, y -200..200 (local)
    label.SetAlignment(c.anchor);
    Frame();
    const TextLayout l = label.Layout();
    ASSERT_EQ(l.lines.size(), 2u);
    const float ascent = 1901.0f / 2048.0f * 50, descent = 483.0f / 2048.0f * 50;
    for (const TextLine& line : l.lines) {
        const float expectedX = c.column == 0 ? -300 : c.column == 1 ? -line.width / 2 : 300 - line.width;
        EXPECT_NEAR(line.x, expectedX, 0.01f);
    }
    // Local y points up, so the block's top is the first baseline plus the ascent. For an upper
    // anchor that baseline is 200 - 46.4 = 153.6.
    const float top = l.lines[0].baseline + ascent;
    const float bottom = l.lines[1].baseline - descent;
    EXPECT_NEAR(top - bottom, 2 * kLine * 50, 0.01f);
    // Distance of the block from the edge or centre line its row names, which should be zero.
    const float expected = c.row == 0 ? top - 200 : c.row == 1 ? (top + bottom) / 2 : bottom + 200;
    EXPECT_NEAR(expected, 0, 0.01f);
}

INSTANTIATE_TEST_SUITE_P(
    NineWays, TextAlignTest,
    ::testing::Values(AlignCase{TextAnchor::UpperLeft, 0, 0}, AlignCase{TextAnchor::UpperCenter, 1, 0},
                      AlignCase{TextAnchor::UpperRight, 2, 0}, AlignCase{TextAnchor::MiddleLeft, 0, 1},
                      AlignCase{TextAnchor::MiddleCenter, 1, 1}, AlignCase{TextAnchor::MiddleRight, 2, 1},
                      AlignCase{TextAnchor::LowerLeft, 0, 2}, AlignCase{TextAnchor::LowerCenter, 1, 2},
                      AlignCase{TextAnchor::LowerRight, 2, 2}));

TEST_F(TextTest, BestFitPicksTheLargestSizeThatFitsAndTruncationDropsLines) {
    const std::string text = "Collect every coin before the timer runs out";
    Text& label = MakeLabel(text, {500, 150}, 40);
    label.SetBestFit(true, 10, 120);
    Frame();
    const TextLayout l = label.Layout();
    // Staying under the upper limit shows that the rect, not the range, decided the size; the
    // check one size up depends on that.
    EXPECT_LT(l.fontSize, 120);
    EXPECT_LE(l.height, 150.001f);
    EXPECT_LE(l.width, 500.001f);
    // Laying out one size larger in the same width must overflow, otherwise best fit stopped too
    // early.
    const TextLayout bigger = Text::LayoutLines(Regular(), text, l.fontSize + 1, 500, 1);
    EXPECT_TRUE(bigger.height > 150 || bigger.width > 500);

    label.SetBestFit(false);
    // A third line would need 209.5 units, so it is dropped under the default overflow mode.
    label.SetFontSize(60);  // 69.8 units per line: two lines fit in 150
    EXPECT_EQ(label.Layout().lines.size(), 2u);
    label.SetVerticalOverflow(VerticalWrapMode::Overflow);
    // Same text and size, more lines: the height limit had removed them.
    EXPECT_GT(label.Layout().lines.size(), 2u);
}

TEST_F(TextTest, GlyphQuadsCoverTheLaidOutLineAtTheScreenScale) {
    for (const int width : {1080, 540}) {
        // Multiplying before dividing keeps the integer heights exact, 1920 and 960. Both match
        // the reference's proportions, so the scale is 1 and then 0.5.
        SetScreen(width, width * 16 / 9);
        Text& label = MakeLabel("1234567890", {1000, 200}, 100);
        label.SetAlignment(TextAnchor::MiddleLeft);
        label.SetColor(Color::Red());
        Frame();
        const UiDrawList& list = *Ui().BuildDrawLists().back();
        const float scale = width / 1080.0f;
        ASSERT_EQ(list.commands.size(), 1u);
        EXPECT_EQ(list.commands[0].indexCount, 10u * 6u);  // one quad per digit
        float xMin = 1e9f, xMax = -1e9f;
        for (const UiVertex& v : list.vertices) {
            xMin = std::fmin(xMin, v.position.x);
            xMax = std::fmax(xMax, v.position.x);
            EXPECT_EQ(v.color, Color::Red());
        }
        // Left edge of the rect at x = centre - 500 units; glyph ink lies within the advances.
        const float left = width / 2.0f - 500 * scale;
        // The side bearings of the first and last digit leave small gaps, hence the tolerances. At
        // 1080 wide the line runs from 40 to 676.2 px, so xMin may be 39..50 and xMax
        // 661.2..677.2.
        EXPECT_GE(xMin, left - 1);
        EXPECT_LE(xMin, left + 10 * scale);
        EXPECT_LE(xMax, left + 10 * kDigit * 100 * scale + 1);
        EXPECT_GE(xMax, left + 10 * kDigit * 100 * scale - 15 * scale);
        // The next pass makes its own canvas, so this one goes first, after the last use of the
        // draw list.
        Destroy(canvas);
        Frame();
    }
}

TEST_F(TextTest, Utf8IsDecodedAndMalformedBytesAreReplaced) {
    const std::string text =
        "5\xE2\x82\xAC \xFF\xC3";  // 5, euro sign, space, a stray byte, a cut-off sequence
    std::vector<std::uint32_t> cps;
    // NextCodepoint moves i forward itself, past malformed bytes too, or this loop would not end.
    // Here i goes 0, 1, 4, 5, 6, 7.
    for (std::size_t i = 0; i < text.size();)
        cps.push_back(NextCodepoint(text, i));
    EXPECT_EQ(cps, (std::vector<std::uint32_t>{'5', 0x20AC, ' ', 0xFFFD, 0xFFFD}));
    // Glyph 0 is the font's missing-glyph entry, so a non-zero index means the euro sign is really
    // there.
    EXPECT_NE(Regular().GlyphIndex(0x20AC), 0);
    EXPECT_GT(Regular().MeasureWidth(text, 40), 0);
}

}  // namespace
}  // namespace eng::test
