// Canvas scaling and anchor layout for different windows, and how RectTransform and the object's
// Transform stay in agreement.
#include <gtest/gtest.h>

#include "UiFixture.h"
#include "engine/ui/LayoutGroup.h"

namespace eng::test {
namespace {

struct ScreenCase {
    int width, height;
    float match;
    float scale;  // expected pixels per reference unit
};

class CanvasLayoutTest : public UiFixture, public ::testing::WithParamInterface<ScreenCase> {};

TEST_P(CanvasLayoutTest, AnchoredElementsKeepTheirMarginsInReferenceUnits) {
    const ScreenCase c = GetParam();
    SetScreen(c.width, c.height);
    GameObject* canvas = MakeCanvas("Canvas", 0, c.match);
    // 40 units from the right edge and 60 from the top, 200 x 100.
    RectTransform& topRight = AddRect(canvas, "TopRight", {1, 1}, {1, 1}, {-40, -60}, {200, 100}, {1, 1});
    // Stretched over the canvas, inset by 20 units on every side.
    RectTransform& inset = AddRect(canvas, "Inset", {0, 0}, {1, 1}, {0, 0}, {-40, -40});
    // Bottom-left corner, pivot in the middle.
    RectTransform& bottomLeft = AddRect(canvas, "BottomLeft", {0, 0}, {0, 0}, {100, 50}, {200, 100});
    Frame();

    const float w = static_cast<float>(c.width), h = static_cast<float>(c.height), s = c.scale;
    EXPECT_NEAR(canvas->GetComponent<Canvas>()->ScaleFactor(), s, 1e-4f);
    const Rect tr = topRight.ScreenRect();
    EXPECT_NEAR(tr.XMax(), w - 40 * s, 0.01f);
    EXPECT_NEAR(tr.YMax(), h - 60 * s, 0.01f);
    EXPECT_NEAR(tr.width, 200 * s, 0.01f);
    EXPECT_NEAR(tr.height, 100 * s, 0.01f);

    const Rect in = inset.ScreenRect();
    EXPECT_NEAR(in.XMin(), 20 * s, 0.01f);
    EXPECT_NEAR(in.YMin(), 20 * s, 0.01f);
    EXPECT_NEAR(in.XMax(), w - 20 * s, 0.01f);
    EXPECT_NEAR(in.YMax(), h - 20 * s, 0.01f);

    const Rect bl = bottomLeft.ScreenRect();
    EXPECT_NEAR(bl.XMin(), 0, 0.01f);
    EXPECT_NEAR(bl.YMin(), 0, 0.01f);
    EXPECT_NEAR(bl.XMax(), 200 * s, 0.01f);

    // World corners are in window pixels: bottom-left, top-left, top-right, bottom-right.
    const auto corners = topRight.GetWorldCorners();
    EXPECT_NEAR(corners[2].x, w - 40 * s, 0.01f);
    EXPECT_NEAR(corners[2].y, h - 60 * s, 0.01f);
    EXPECT_NEAR(corners[0].x, w - 240 * s, 0.01f);
    EXPECT_NEAR(corners[0].y, h - 160 * s, 0.01f);
}

INSTANTIATE_TEST_SUITE_P(Screens, CanvasLayoutTest,
                         ::testing::Values(ScreenCase{540, 960, 0.0f, 0.5f},     // half the reference
                                           ScreenCase{1080, 2400, 0.0f, 1.0f},   // taller phone, width match
                                           ScreenCase{1080, 2400, 1.0f, 1.25f},  // height match
                                           ScreenCase{1080, 2400, 0.5f, 1.118034f}));  // sqrt(1 * 1.25)

TEST_F(UiFixture, ResizingTheWindowKeepsAnchoredPositions) {
    SetScreen(540, 960);
    GameObject* canvas = MakeCanvas();
    RectTransform& rect = AddRect(canvas, "TopRight", {1, 1}, {1, 1}, {-40, -60}, {200, 100}, {1, 1});
    Frame();
    SetScreen(1080, 2400);
    Frame();
    EXPECT_EQ(rect.AnchoredPosition(), Vector2(-40, -60));
    EXPECT_NEAR(rect.ScreenRect().XMax(), 1080 - 40, 0.01f);
    EXPECT_NEAR(rect.ScreenRect().YMax(), 2400 - 60, 0.01f);
}

TEST_F(UiFixture, MovingTheTransformMovesTheAnchoredPosition) {
    GameObject* canvas = MakeCanvas();  // 1080 x 1920: one unit is one pixel
    RectTransform& area = AddRect(canvas, "Area", {0, 0}, {1, 1}, {0, 0}, {0, 0});
    RectTransform& marker = AddRect(&area.GameObject(), "Marker", {0, 0}, {0, 0}, {10, 10}, {50, 50});
    Frame();

    // What a health bar does: put the element at a point of another rect, in world space.
    const auto corners = area.GetWorldCorners();
    const Vector3 target{Mathf::Lerp(corners[1].x, corners[2].x, 0.25f),
                         Mathf::Lerp(corners[0].y, corners[1].y, 0.75f), 0};
    marker.Transform().SetPosition(target);
    EXPECT_NEAR(marker.AnchoredPosition().x, 270, 0.01f);
    EXPECT_NEAR(marker.AnchoredPosition().y, 1440, 0.01f);
    Frame();
    EXPECT_NEAR(marker.ScreenRect().Center().x, 270, 0.01f);
    EXPECT_NEAR(marker.ScreenRect().Center().y, 1440, 0.01f);

    // A local scale on the Transform scales the drawn rect about the pivot.
    marker.Transform().SetLocalScale({2, 2, 1});
    EXPECT_NEAR(marker.ScreenRect().width, 100, 0.01f);
    EXPECT_NEAR(marker.ScreenRect().Center().x, 270, 0.01f);
}

TEST_F(UiFixture, OffsetsAndStretchFollowTheParent) {
    GameObject* canvas = MakeCanvas();
    RectTransform& panel = AddRect(canvas, "Panel", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {400, 300});
    RectTransform& fill = AddRect(&panel.GameObject(), "Fill", {0, 0}, {1, 1}, {0, 0}, {0, 0});
    fill.SetOffsetMin({10, 20});
    fill.SetOffsetMax({-30, -40});
    Frame();
    EXPECT_EQ(fill.OffsetMin(), Vector2(10, 20));
    EXPECT_EQ(fill.OffsetMax(), Vector2(-30, -40));
    EXPECT_EQ(fill.Size(), Vector2(360, 240));
    const Rect r = fill.ScreenRect();
    EXPECT_NEAR(r.XMin(), 540 - 200 + 10, 0.01f);
    EXPECT_NEAR(r.YMax(), 960 + 150 - 40, 0.01f);

    panel.SetSizeDelta({800, 300});
    EXPECT_EQ(fill.Size(), Vector2(760, 240));
    EXPECT_NEAR(fill.ScreenRect().XMin(), 540 - 400 + 10, 0.01f);
}

TEST_F(UiFixture, LayoutGroupsStackActiveChildrenWithPaddingAndSpacing) {
    GameObject* canvas = MakeCanvas();  // units are pixels
    // A 500 x 600 column centred on the screen: x 290..790, y 660..1260.
    RectTransform& column = AddRect(canvas, "Column", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {500, 600});
    auto* group = column.GameObject().AddComponent<LayoutGroup>();
    group->SetPadding({10, 20, 30, 40});
    group->SetSpacing(5);
    RectTransform& a = AddRect(&column.GameObject(), "A", {1, 0}, {1, 0}, {77, 77}, {100, 50});
    RectTransform& hidden = AddRect(&column.GameObject(), "Hidden", {0, 0}, {0, 0}, {0, 0}, {100, 500});
    hidden.GameObject().SetActive(false);
    RectTransform& b =
        AddRect(&column.GameObject(), "B", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 80}, {0, 0});
    Frame();
    EXPECT_EQ(a.ScreenRect(), Rect(300, 1260 - 30 - 50, 100, 50));
    EXPECT_EQ(b.ScreenRect(), Rect(300, 1260 - 30 - 50 - 5 - 80, 200, 80));

    group->SetChildAlignment(TextAnchor::MiddleCenter);
    group->SetControlCrossSize(true);
    Frame();
    // The 135-unit stack is centred in the padded rect (y 700..1230).
    const float innerTop = 1260 - 30, innerBottom = 660 + 40;
    const float top = (innerTop + innerBottom) / 2 + 135 / 2.0f;
    EXPECT_NEAR(a.ScreenRect().YMax(), top, 1e-3f);
    EXPECT_NEAR(a.ScreenRect().XMin(), 300, 1e-3f);
    EXPECT_NEAR(a.ScreenRect().width, 470, 1e-3f);  // stretched across: 500 - 10 - 20
    EXPECT_NEAR(b.ScreenRect().YMin(), top - 135, 1e-3f);

    // A row that grows to hold its children, as scroll content does.
    RectTransform& row = AddRect(canvas, "Row", {0, 0}, {0, 0}, {0, 0}, {10, 100}, {0, 0});
    auto* rowGroup = row.GameObject().AddComponent<LayoutGroup>();
    rowGroup->SetAxis(LayoutAxis::Horizontal);
    rowGroup->SetFitContent(true);
    rowGroup->SetSpacing(10);
    for (int i = 0; i < 3; ++i)
        AddRect(&row.GameObject(), "Page", {0, 0}, {0, 0}, {0, 0}, {300, 100});
    Frame();
    EXPECT_EQ(row.Size(), Vector2(920, 100));
    EXPECT_EQ(row.Transform().GetChild(2).GameObject().GetComponent<RectTransform>()->ScreenRect(),
              Rect(620, 0, 300, 100));
}

}  // namespace
}  // namespace eng::test
