// Toggle, slider and scroll view driven by real pointer input.
#include <gtest/gtest.h>

#include <vector>

#include "UiFixture.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"

namespace eng::test {
namespace {

class WidgetTest : public UiFixture {
protected:
    WidgetTest() { canvas = MakeCanvas(); }  // 1080 x 1920: units are pixels
    GameObject* canvas = nullptr;
};

TEST_F(WidgetTest, ToggleFlipsOnClickAndShowsItsGraphicWhileOn) {
    Image& box = AddImage(canvas, "Toggle", {0, 0}, {100, 100});
    Image& check = AddImage(&box.GameObject(), "Check", {0, 0}, {80, 80});
    check.SetShape(ImageShape::Check);
    auto* toggle = box.GameObject().AddComponent<Toggle>();
    toggle->SetGraphic(&check);
    std::vector<bool> values;
    auto subscription = toggle->OnValueChanged().Subscribe([&](bool on) { values.push_back(on); });
    Frame();
    EXPECT_TRUE(toggle->IsOn());
    EXPECT_TRUE(check.Enabled());

    Tap({540, 960});  // on the check mark: it bubbles to the toggle
    EXPECT_FALSE(toggle->IsOn());
    EXPECT_FALSE(check.Enabled());
    Tap({540, 960});  // the hidden check mark no longer catches the pointer; the box does
    EXPECT_TRUE(toggle->IsOn());
    EXPECT_EQ(values, (std::vector<bool>{false, true}));

    toggle->SetIsOnWithoutNotify(false);
    toggle->SetInteractable(false);
    Tap({540, 960});
    EXPECT_FALSE(toggle->IsOn());
    EXPECT_EQ(values.size(), 2u);
}

TEST_F(WidgetTest, SliderFollowsTheFingerAndDrivesItsFill) {
    // A 400 x 40 bar (x 340..740) with a fill area covering it.
    RectTransform& bar = AddRect(canvas, "Slider", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {400, 40});
    bar.GameObject().AddComponent<Image>();
    RectTransform& area = AddRect(&bar.GameObject(), "FillArea", {0, 0}, {1, 1}, {0, 0}, {0, 0});
    RectTransform& fill = AddRect(&area.GameObject(), "Fill", {0, 0}, {1, 1}, {0, 0}, {0, 0});
    fill.GameObject().AddComponent<Image>();
    auto* slider = bar.GameObject().AddComponent<Slider>();
    slider->SetFillRect(&fill);
    slider->SetRange(0, 10);
    std::vector<float> values;
    auto subscription = slider->OnValueChanged().Subscribe([&](float v) { values.push_back(v); });
    Frame();

    Down({440, 960});  // a quarter along: the value jumps there at the press
    EXPECT_NEAR(slider->Value(), 2.5f, 1e-4f);
    MoveTo({442, 960});  // sliders drag without a threshold
    EXPECT_NEAR(slider->Value(), 2.55f, 1e-4f);
    MoveTo({1000, 960});  // past the end: clamped, still captured
    EXPECT_FLOAT_EQ(slider->Value(), 10.0f);
    Up({1000, 960});
    EXPECT_EQ(values.size(), 3u);
    EXPECT_NEAR(fill.ScreenRect().width, 400, 0.01f);

    slider->SetWholeNumbers(true);
    slider->SetValue(3.4f);
    EXPECT_FLOAT_EQ(slider->Value(), 3.0f);
    EXPECT_NEAR(fill.ScreenRect().width, 120, 0.01f);
    EXPECT_NEAR(fill.ScreenRect().XMin(), 340, 0.01f);
}

class ScrollTest : public WidgetTest {
protected:
    ScrollTest() {
        // A 400 x 400 viewport around the centre (x 340..740) with three 400-wide pages side by side.
        RectTransform& view = AddRect(canvas, "View", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {400, 400});
        view.GameObject().AddComponent<Image>();
        view.GameObject().AddComponent<RectMask2D>();
        scroll = view.GameObject().AddComponent<ScrollRect>();
        scroll->SetVertical(false);
        content = &AddRect(&view.GameObject(), "Content", {0, 0}, {0, 1}, {0, 0}, {1200, 0}, {0, 0.5f});
        scroll->SetContent(content);
        subscription = scroll->OnValueChanged().Subscribe([this](Vector2 p) { positions.push_back(p.x); });
        Frame();
    }
    ScrollRect* scroll = nullptr;
    RectTransform* content = nullptr;
    std::vector<float> positions;
    Subscription subscription;
};

TEST_F(ScrollTest, DraggingMovesTheContentWithinItsBounds) {
    EXPECT_FLOAT_EQ(scroll->HorizontalNormalizedPosition(), 0.0f);
    Down({700, 960});
    MoveTo({660, 960});  // past the threshold: the drag starts here
    MoveTo({460, 960});  // 200 px further left
    EXPECT_NEAR(content->AnchoredPosition().x, -200, 0.01f);
    EXPECT_NEAR(scroll->HorizontalNormalizedPosition(), 0.25f, 1e-4f);
    MoveTo({2000, 960});  // far right: clamped at the left end
    EXPECT_NEAR(content->AnchoredPosition().x, 0, 0.01f);
    Up({2000, 960});
    EXPECT_FALSE(scroll->IsDragging());
    ASSERT_FALSE(positions.empty());
    EXPECT_NEAR(positions.back(), 0.0f, 1e-4f);

    scroll->SetHorizontalNormalizedPosition(1.0f);
    EXPECT_NEAR(content->AnchoredPosition().x, -800, 0.01f);
    Frame();
    EXPECT_NEAR(positions.back(), 1.0f, 1e-4f);
}

TEST_F(ScrollTest, ReleasedContentCoastsAndStopsWithoutDeceleration) {
    Down({700, 960});
    for (int x = 680; x >= 500; x -= 20)
        MoveTo({static_cast<float>(x), 960});
    EXPECT_LT(scroll->Velocity().x, -500);  // about 20 px per 1/60 s
    Up({500, 960});
    const float released = content->AnchoredPosition().x;
    Frame(5);
    EXPECT_LT(content->AnchoredPosition().x, released - 10);  // still moving left
    EXPECT_LT(std::fabs(scroll->Velocity().x), 1200);

    // With no deceleration a release stops the content where it is.
    scroll->SetDecelerationRate(0);
    Down({600, 960});
    for (int x = 580; x >= 480; x -= 20)
        MoveTo({static_cast<float>(x), 960});
    Up({480, 960});
    Frame();
    const float stopped = content->AnchoredPosition().x;
    Frame(5);
    EXPECT_FLOAT_EQ(content->AnchoredPosition().x, stopped);
    EXPECT_EQ(scroll->Velocity(), Vector2::Zero());
}

}  // namespace
}  // namespace eng::test
