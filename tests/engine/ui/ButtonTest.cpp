// When a button clicks: once per press and release inside it, never when it cannot be used, and
// how it looks in each state.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "UiFixture.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTypes.h"

namespace eng::test {
namespace {

// A button 200 x 100 px around the screen centre (1080 x 1920 screen: units are pixels), inside a
// group and a scroll view that covers the screen.
struct Rig {
    GameObject* canvas = nullptr;
    // Sits above the scroll view and its content, so its settings reach the button only through
    // the levels in between.
    CanvasGroup* group = nullptr;
    ScrollRect* scroll = nullptr;
    Button* button = nullptr;
};

// One row of the click table. An empty change leaves the rig as built; gesture is called without a
// check, so each row must supply one.
struct ClickCase {
    const char* name;
    std::function<void(Rig&)> change;
    std::function<void(UiFixture&)> gesture;
    int clicks;
};

// Half of 1080 x 1920. The button therefore covers x 440 to 640 and y 910 to 1010.
const Vector2 kCentre{540, 960};

// The table's gestures receive a UiFixture and cast it down to reach these public forwarders. The
// static_cast is valid only because the test body passes itself, so a gesture must not be run from
// a fixture of another class.
class ClickTest : public UiFixture, public ::testing::WithParamInterface<ClickCase> {
public:
    void Press(Vector2 p) { Down(p); }
    void Move(Vector2 p) { MoveTo(p); }
    void Release(Vector2 p) { Up(p); }

protected:
    // Nests canvas, group, scroll view, content and button in that order. The button has to be a
    // descendant of the scroll view for the drag cases to let the view take over the pointer.
    Rig Build() {
        Rig r;
        r.canvas = MakeCanvas();
        RectTransform& groupRect = AddRect(r.canvas, "Group", {0, 0}, {1, 1}, {0, 0}, {0, 0});
        r.group = groupRect.GameObject().AddComponent<CanvasGroup>();
        RectTransform& view = AddRect(&groupRect.GameObject(), "Scroll", {0, 0}, {1, 1}, {0, 0}, {0, 0});
        r.scroll = view.GameObject().AddComponent<ScrollRect>();
        // Stretched to the view plus 1000 px of width, which leaves the scroll view something to
        // scroll sideways.
        RectTransform& content = AddRect(&view.GameObject(), "Content", {0, 0}, {1, 1}, {0, 0}, {1000, 0});
        r.scroll->SetContent(&content);
        Image& image = AddImage(&content.GameObject(), "Button", {0, 0}, {200, 100});
        r.button = image.GameObject().AddComponent<Button>();
        return r;
    }
};

// The subscription is made before the change, and the Frame in between lets the change and the
// layout settle before the pointer goes down.
TEST_P(ClickTest, ClicksOnlyWhenUsable) {
    const ClickCase& c = GetParam();
    Rig rig = Build();
    int clicks = 0;
    auto subscription = rig.button->OnClick().Subscribe([&] { ++clicks; });
    // nullptr in the table becomes an empty std::function, and calling one of those throws.
    if (c.change) c.change(rig);
    Frame();
    c.gesture(*this);
    // Extra frames, so that a late or repeated click would still be counted.
    Frame(3);
    EXPECT_EQ(clicks, c.clicks) << c.name;
}

void TapCentre(UiFixture& f) {
    auto& t = static_cast<ClickTest&>(f);
    t.Press(kCentre);
    t.Release(kCentre);
}

// The row names are sentences, which gtest does not accept as test names, so the tests are called
// Case0, Case1 and so on, and the sentence is printed on failure. Inserting a row shifts the
// numbers of those after it.
INSTANTIATE_TEST_SUITE_P(
    Cases, ClickTest,
    ::testing::Values(
        ClickCase{"a tap clicks once", nullptr, TapCentre, 1},
        ClickCase{"a small wobble is still a tap", nullptr,
                  [](UiFixture& f) {
                      auto& t = static_cast<ClickTest&>(f);
                      t.Press(kCentre);
                      // (4, 3) is 5 px from the press, which must stay below the distance that
                      // starts a drag.
                      t.Move(kCentre + Vector2(4, 3));
                      t.Release(kCentre + Vector2(4, 3));
                  },
                  1},
        ClickCase{"two taps click twice", nullptr,
                  [](UiFixture& f) {
                      TapCentre(f);
                      TapCentre(f);
                  },
                  2},
        ClickCase{"not interactable", [](Rig& r) { r.button->SetInteractable(false); }, TapCentre, 0},
        ClickCase{"component disabled", [](Rig& r) { r.button->SetEnabled(false); }, TapCentre, 0},
        ClickCase{"object inactive", [](Rig& r) { r.button->GameObject().SetActive(false); }, TapCentre, 0},
        ClickCase{"parent group not interactable", [](Rig& r) { r.group->SetInteractable(false); }, TapCentre,
                  0},
        ClickCase{"parent group does not block raycasts", [](Rig& r) { r.group->SetBlocksRaycasts(false); },
                  TapCentre, 0},
        ClickCase{"a disabled group does not matter",
                  [](Rig& r) {
                      // The same setting gives 0 clicks in the row with an enabled group;
                      // disabling the group must cancel its effect.
                      r.group->SetInteractable(false);
                      r.group->SetEnabled(false);
                  },
                  TapCentre, 1},
        ClickCase{"released outside", nullptr,
                  [](UiFixture& f) {
                      auto& t = static_cast<ClickTest&>(f);
                      t.Press(kCentre);
                      // x = 840 is 200 px beyond the button's right edge at 640.
                      t.Move(kCentre + Vector2(300, 0));
                      t.Release(kCentre + Vector2(300, 0));
                  },
                  0},
        ClickCase{"dragged (the scroll view takes the pointer) and released inside", nullptr,
                  [](UiFixture& f) {
                      auto& t = static_cast<ClickTest&>(f);
                      t.Press(kCentre);
                      // x = 600 is still inside the button, so the lost click comes from the drag
                      // and not from leaving. Moving back to within 10 px must not turn the
                      // gesture into a tap again.
                      t.Move(kCentre + Vector2(60, 0));
                      t.Move(kCentre + Vector2(10, 0));
                      t.Release(kCentre + Vector2(10, 0));
                  },
                  0},
        ClickCase{"pressed outside, released inside", nullptr,
                  [](UiFixture& f) {
                      auto& t = static_cast<ClickTest&>(f);
                      // A click belongs to the element that was pressed, so arriving over the
                      // button with the pointer already down is not enough.
                      t.Press(kCentre + Vector2(300, 0));
                      t.Move(kCentre);
                      t.Release(kCentre);
                  },
                  0}),
    [](const ::testing::TestParamInfo<ClickCase>& info) { return "Case" + std::to_string(info.index); });

class ButtonTest : public UiFixture {};

// Changes made on the button itself are checked right after the call, while a change on a parent
// group is given a Frame first.
TEST_F(ButtonTest, TintFollowsPressAndInteractability) {
    GameObject* canvas = MakeCanvas();
    Image& image = AddImage(canvas, "Button", {0, 0}, {200, 100});
    auto* button = image.GameObject().AddComponent<Button>();
    // Only two colours are set; the normal one keeps its default, which the checks expect to be
    // white.
    ColorBlock colors;
    colors.pressedColor = Color(0.5f, 0.5f, 0.5f, 1);
    colors.disabledColor = Color(0.2f, 0.2f, 0.2f, 0.5f);
    button->SetColors(colors);
    Frame();
    // No target was assigned: the button is expected to pick up the Image on its own object.
    EXPECT_EQ(button->TargetGraphic(), &image);
    EXPECT_EQ(image.Tint(), Color::White());

    Down(kCentre);
    EXPECT_EQ(button->CurrentState(), SelectionState::Pressed);
    EXPECT_EQ(image.Tint(), colors.pressedColor);
    Up(kCentre);
    EXPECT_EQ(image.Tint(), Color::White());

    button->SetInteractable(false);
    EXPECT_EQ(image.Tint(), colors.disabledColor);
    Down(kCentre);  // a press on a non-interactable button does not look pressed
    EXPECT_EQ(button->CurrentState(), SelectionState::Disabled);
    Up(kCentre);

    // Made interactable again first, so that the disabled tint below can come only from the group.
    button->SetInteractable(true);
    auto* group = canvas->AddComponent<CanvasGroup>();
    group->SetInteractable(false);
    Frame();  // the tint follows the group by the end of the frame
    EXPECT_EQ(image.Tint(), colors.disabledColor);

    group->SetInteractable(true);
    button->SetEnabled(false);  // disabled: normal look, no reaction
    Frame();
    EXPECT_EQ(image.Tint(), Color::White());
}

TEST_F(ButtonTest, AuthoredBindingsRunAfterSubscribersAndCodeCanPress) {
    // The binding names its method as a string, and registration makes such names known to the
    // type registry.
    RegisterUiTypes();
    GameObject* canvas = MakeCanvas();
    Image& image = AddImage(canvas, "Button", {0, 0}, {200, 100});
    auto* button = image.GameObject().AddComponent<Button>();
    Text* label = image.GameObject().AddComponent<Text>();
    std::string order;
    // Records the label's text at the moment the subscriber runs, which shows whether the binding
    // has already changed it.
    auto subscription = button->OnClick().Subscribe([&] { order += label->GetText() + "|"; });
    EventBinding binding;
    binding.target.Reset(label);
    binding.method = "SetText";
    binding.stringArg = "bound";
    button->OnClickBindings().push_back(binding);
    Frame();

    button->Press();
    // A lone separator means the label had no text yet. Had the binding run first, this would be
    // "bound|".
    EXPECT_EQ(order, "|");
    EXPECT_EQ(label->GetText(), "bound");
    button->SetInteractable(false);
    // A press from code obeys the same rule as a pointer: no subscriber runs on a button that is
    // not interactable.
    button->Press();
    EXPECT_EQ(order, "|");
}

}  // namespace
}  // namespace eng::test
