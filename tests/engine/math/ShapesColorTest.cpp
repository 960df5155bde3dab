/*
 * Checks the colour, rectangle and box types by small cases worked by hand. The edge rules differ
 * on purpose between the shapes: a Rect leaves out its far edge and does not overlap a neighbour
 * it merely touches, while Bounds takes in its faces and counts touching as intersecting.
 */
#include <gtest/gtest.h>

#include "engine/math/Bounds.h"
#include "engine/math/Color.h"
#include "engine/math/Rect.h"

namespace eng {
namespace {

TEST(Color, HexParsingAndBytes) {
    const auto orange = Color::FromHex("#ff8000");
    ASSERT_TRUE(orange.has_value());
    EXPECT_EQ(*orange, Color(1.0f, 128 / 255.0f, 0.0f, 1.0f));
    const auto half = Color::FromHex("#00000080");
    ASSERT_TRUE(half.has_value());
    EXPECT_EQ(half->a, 128 / 255.0f);
    for (const char* bad : {"FF8000", "#FF800", "#GG8000", "#FF8000F", "", "#"}) {
        EXPECT_FALSE(Color::FromHex(bad).has_value()) << bad;
    }
    EXPECT_EQ(orange->ToHex(), "#FF8000FF");
    // Channels are clamped first, so 1.5 gives 255 and -1 gives 0; 0.5 * 255 = 127.5 rounds up to
    // 128.
    EXPECT_EQ(Color(1.5f, -1.0f, 0.5f, 1.0f).ToRGBA8(), (std::array<std::uint8_t, 4>{255, 0, 128, 255}));
    // Red sits in the lowest byte and alpha in the highest: 0xFF and 0x80.
    EXPECT_EQ(Color(1, 0, 0, 0.5f).ToPackedRGBA8(), 0x800000FFu);
    EXPECT_EQ(Color::Lerp(Color::Black(), Color::White(), 2.0f), Color::White());
}

TEST(Rect, HalfOpenContainsAndStrictOverlap) {
    const Rect r{0, 0, 10, 5};
    EXPECT_TRUE(r.Contains({0, 0}));
    EXPECT_FALSE(r.Contains({10, 2}));
    EXPECT_EQ(r.Center(), Vector2(5, 2.5f));
    EXPECT_FALSE(r.Overlaps({10, 0, 5, 5}));  // touching edges
    EXPECT_TRUE(r.Overlaps({9, 4, 5, 5}));
    const Rect flipped = Rect::MinMaxRect(10, 5, 0, 0);
    EXPECT_EQ(flipped.XMin(), 0.0f);
    EXPECT_EQ(flipped.YMax(), 5.0f);
    EXPECT_TRUE(flipped.Contains({3, 3}));
}

TEST(Bounds, EncapsulateContainsIntersectsAndDistance) {
    Bounds b({0, 0, 0}, {2, 2, 2});
    EXPECT_EQ(b.Min(), Vector3(-1, -1, -1));
    b.Encapsulate(Vector3{3, 0, 0});
    EXPECT_EQ(b.Min(), Vector3(-1, -1, -1));
    EXPECT_EQ(b.Max(), Vector3(3, 1, 1));
    EXPECT_TRUE(b.Contains({3, 1, 1}));
    EXPECT_FALSE(b.Contains({3.1f, 0, 0}));
    EXPECT_TRUE(b.Intersects(Bounds({4, 0, 0}, {2, 2, 2})));  // touching
    EXPECT_FALSE(b.Intersects(Bounds({4.5f, 0, 0}, {2, 2, 2})));
    EXPECT_EQ(b.ClosestPoint({5, 0, 3}), Vector3(3, 0, 1));
    // From (5, 0, 3) to the closest point (3, 0, 1): 2 * 2 + 2 * 2 = 8.
    EXPECT_EQ(b.SqrDistance({5, 0, 3}), 8.0f);
    EXPECT_EQ(b.SqrDistance({0, 0, 0}), 0.0f);
    // Expand grows the full size, so each face moves out by half of it, 1.
    b.Expand(2.0f);
    EXPECT_EQ(b.Max(), Vector3(4, 2, 2));
    // The corners come in the wrong order and are sorted into the box 0..1.
    Bounds merged = Bounds::FromMinMax({1, 1, 1}, {0, 0, 0});
    merged.Encapsulate(Bounds({5, 5, 5}, {2, 2, 2}));
    EXPECT_EQ(merged.Min(), Vector3(0, 0, 0));
    EXPECT_EQ(merged.Max(), Vector3(6, 6, 6));
}

}  // namespace
}  // namespace eng
