// The geometry an Image hands the renderer: where it lands on screen and how much of it a fill
// amount leaves.
#include <gtest/gtest.h>

#include <cmath>

#include "UiFixture.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectMask2D.h"

namespace eng::test {
namespace {

struct Extent {
    float area = 0;
    Vector2 min{1e9f, 1e9f}, max{-1e9f, -1e9f};
};

Extent Measure(const UiDrawList& list) {
    Extent e;
    for (const UiDrawCommand& cmd : list.commands) {
        for (std::uint32_t i = cmd.firstIndex; i < cmd.firstIndex + cmd.indexCount; i += 3) {
            const Vector2 a = list.vertices[list.indices[i]].position;
            const Vector2 b = list.vertices[list.indices[i + 1]].position;
            const Vector2 c = list.vertices[list.indices[i + 2]].position;
            e.area += std::fabs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) * 0.5f;
            for (const Vector2& p : {a, b, c}) {
                e.min = Vector2::Min(e.min, p);
                e.max = Vector2::Max(e.max, p);
            }
        }
    }
    return e;
}

struct FillCase {
    FillMethod method;
    int origin;
    bool clockwise;
    float amount;
    float areaShare;  // of the full 200 x 200 square
    Rect bounds;      // of the drawn part, relative to the square's bottom-left corner
};

class FillTest : public UiFixture, public ::testing::WithParamInterface<FillCase> {};

TEST_P(FillTest, FillAmountCutsTheShape) {
    const FillCase c = GetParam();
    GameObject* canvas = MakeCanvas();                           // 1080 x 1920: units are pixels
    Image& image = AddImage(canvas, "Bar", {0, 0}, {200, 200});  // x 440..640, y 860..1060
    image.SetType(ImageType::Filled);
    image.SetFillMethod(c.method);
    image.SetFillOrigin(c.origin);
    image.SetFillClockwise(c.clockwise);
    image.SetFillAmount(c.amount);
    Frame();
    Ui().BuildDrawLists();
    const UiDrawList& list = canvas->GetComponent<Canvas>()->DrawList();
    const Extent e = Measure(list);
    EXPECT_NEAR(e.area, c.areaShare * 40000.0f, 1.0f);
    if (c.areaShare > 0) {
        EXPECT_NEAR(e.min.x - 440, c.bounds.XMin(), 0.01f);
        EXPECT_NEAR(e.min.y - 860, c.bounds.YMin(), 0.01f);
        EXPECT_NEAR(e.max.x - 440, c.bounds.XMax(), 0.01f);
        EXPECT_NEAR(e.max.y - 860, c.bounds.YMax(), 0.01f);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FillTest,
    ::testing::Values(
        FillCase{FillMethod::Horizontal, 0, true, 1.0f, 1.0f, {0, 0, 200, 200}},
        FillCase{FillMethod::Horizontal, 0, true, 0.25f, 0.25f, {0, 0, 50, 200}},
        FillCase{FillMethod::Horizontal, 1, true, 0.25f, 0.25f, {150, 0, 50, 200}},
        FillCase{FillMethod::Vertical, 0, true, 0.7f, 0.7f, {0, 0, 200, 140}},
        FillCase{FillMethod::Vertical, 1, true, 0.7f, 0.7f, {0, 60, 200, 140}},
        FillCase{FillMethod::Horizontal, 0, true, 0.0f, 0.0f, {}},
        // Every eighth of a turn of a square covers an eighth of its area.
        FillCase{FillMethod::Radial360, 0, true, 0.125f, 0.125f, {0, 0, 100, 100}},   // 6 to half past 7
        FillCase{FillMethod::Radial360, 0, true, 0.25f, 0.25f, {0, 0, 100, 100}},     // 6 to 9 o'clock
        FillCase{FillMethod::Radial360, 0, false, 0.25f, 0.25f, {100, 0, 100, 100}},  // 6 to 3, anticlockwise
        FillCase{FillMethod::Radial360, 2, true, 0.25f, 0.25f, {100, 100, 100, 100}},  // 12 to 3 o'clock
        FillCase{FillMethod::Radial360, 0, true, 0.75f, 0.75f, {0, 0, 200, 200}},
        FillCase{FillMethod::Radial360, 1, true, 0.5f, 0.5f, {0, 0, 200, 100}}));  // 3 to 9 via 6

TEST_F(UiFixture, ImagesLandOnTheirRectsWithColourAndGroupAlpha) {
    GameObject* canvas = MakeCanvas();
    SetScreen(540, 960);  // scale 0.5
    Image& image = AddImage(canvas, "Box", {100, 0}, {200, 100});
    image.SetColor(Color(1, 0.5f, 0.25f, 0.8f));
    canvas->AddComponent<CanvasGroup>()->SetAlpha(0.5f);
    Frame();
    const UiDrawList& list = *Ui().BuildDrawLists().at(0);
    const Extent e = Measure(list);
    EXPECT_NEAR(e.min.x, 270 + 50 - 50, 0.01f);
    EXPECT_NEAR(e.max.x, 270 + 50 + 50, 0.01f);
    EXPECT_NEAR(e.min.y, 480 - 25, 0.01f);
    EXPECT_NEAR(e.max.y, 480 + 25, 0.01f);
    ASSERT_FALSE(list.vertices.empty());
    EXPECT_EQ(list.vertices[0].color, Color(1, 0.5f, 0.25f, 0.4f));
    ASSERT_EQ(list.commands.size(), 1u);
    EXPECT_EQ(list.commands[0].clip, Rect(0, 0, 540, 960));
    EXPECT_NE(list.FindTexture(list.commands[0].textureId), nullptr);

    // Fully transparent or inactive graphics emit nothing.
    image.GameObject().SetActive(false);
    EXPECT_TRUE(Ui().BuildDrawLists().at(0)->Empty());
}

TEST_F(UiFixture, RoundedRectanglesAndMasksUseTheAtlasMasks) {
    GameObject* canvas = MakeCanvas();
    RectTransform& clip = AddRect(canvas, "Clip", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 100});
    clip.GameObject().AddComponent<RectMask2D>();
    Image& rounded = AddImage(&clip.GameObject(), "Rounded", {0, 0}, {400, 100});
    rounded.SetShape(ImageShape::RoundedRectangle);
    rounded.SetCornerRadius(30);
    Frame();
    const UiDrawList& list = *Ui().BuildDrawLists().at(0);
    // Nine slices, all in the one command clipped to the mask's rect.
    ASSERT_EQ(list.commands.size(), 1u);
    EXPECT_EQ(list.commands[0].indexCount, 9u * 6u);
    EXPECT_EQ(list.commands[0].clip, Rect(490, 910, 100, 100));
    const UiTexture* atlas = list.FindTexture(list.commands[0].textureId);
    ASSERT_NE(atlas, nullptr);
    ASSERT_EQ(atlas->format, UiTextureFormat::A8);
    // The bottom-left corner vertex samples the transparent corner of the circle mask, the
    // centre slice samples opaque white.
    auto alphaAt = [&](Vector2 uv) {
        const int x = std::min(atlas->width - 1, static_cast<int>(uv.x * atlas->width));
        const int y = std::min(atlas->height - 1, static_cast<int>(uv.y * atlas->height));
        return atlas->pixels[static_cast<std::size_t>(y) * atlas->width + x];  // coverage only
    };
    EXPECT_EQ(alphaAt(list.vertices[0].uv), 0);
    EXPECT_EQ(alphaAt(list.vertices[4 * 4].uv), 255);  // slice 4 (the centre), first vertex
}

}  // namespace
}  // namespace eng::test
