// The order and routing of pointer events: capture until release, the drag threshold, up before
// end-drag, and fingers handled one by one.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "UiFixture.h"

namespace eng::test {
namespace {

using Log = std::vector<std::string>;

class PointerEventTest : public UiFixture {
protected:
    PointerEventTest() {
        SetScreen(540, 960);  // half the reference: the drag threshold is 5 px
        canvas = MakeCanvas();
        // 400 x 400 units around the centre = 200 x 200 px: x 170..370, y 380..580.
        Image& image = AddImage(canvas, "Pad", {0, 0}, {400, 400});
        pad = image.GameObject().AddComponent<PointerRecorder>();
        pad->log = &log;
    }

    GameObject* canvas = nullptr;
    PointerRecorder* pad = nullptr;
    Log log;
};

TEST_F(PointerEventTest, DragBeginsPastTheThresholdAndStaysCapturedOutside) {
    EXPECT_FLOAT_EQ(Events().DragThresholdPixels(), 5.0f);
    Down({270, 480});
    EXPECT_EQ(log, (Log{"Pad:down", "Pad:potential"}));
    EXPECT_TRUE(Events().IsPointerOverUI(0));

    MoveTo({273, 481});  // 3.2 px: below the threshold
    EXPECT_EQ(log.size(), 2u);

    MoveTo({280, 480});  // 10 px from the press
    EXPECT_EQ(log, (Log{"Pad:down", "Pad:potential", "Pad:begin", "Pad:drag"}));
    EXPECT_TRUE(pad->last.dragging);
    EXPECT_EQ(pad->last.pressPosition, Vector2(270, 480));
    EXPECT_EQ(pad->last.delta, Vector2(7, -1));

    MoveTo({500, 900});  // far outside the pad: still ours
    EXPECT_EQ(log.back(), "Pad:drag");
    EXPECT_EQ(pad->last.position, Vector2(500, 900));
    EXPECT_FALSE(Events().IsPointerOverUI(0));

    Up({510, 910});
    EXPECT_EQ(log,
              (Log{"Pad:down", "Pad:potential", "Pad:begin", "Pad:drag", "Pad:drag", "Pad:up", "Pad:end"}));
    EXPECT_EQ(pad->last.position, Vector2(510, 910));  // end-drag carries the release position
}

TEST_F(PointerEventTest, ATapWithoutDragClicksBetweenUpAndNothingElse) {
    Down({270, 480});
    MoveTo({272, 482});  // within the threshold
    Up({272, 482});
    EXPECT_EQ(log, (Log{"Pad:down", "Pad:potential", "Pad:up", "Pad:click"}));
}

TEST_F(PointerEventTest, EventsBubbleToTheNearestAncestorWithAHandler) {
    // A label on the pad without handlers of its own: the pad takes its events.
    Image& label = AddImage(&pad->GameObject(), "Label", {0, 0}, {100, 100});
    Frame();
    Down({270, 480});
    Up({270, 480});
    EXPECT_EQ(log, (Log{"Pad:down", "Pad:potential", "Pad:up", "Pad:click"}));
    EXPECT_EQ(pad->last.pointerCurrentRaycast, &label.GameObject());
    EXPECT_EQ(pad->last.pointerPress, &pad->GameObject());
}

TEST_F(PointerEventTest, PressingOutsideEveryTargetSendsNothing) {
    Down({20, 20});
    MoveTo({270, 480});  // moving onto the pad later does not hand it the pointer
    Up({270, 480});
    EXPECT_TRUE(log.empty());
}

TEST_F(PointerEventTest, EachFingerIsTrackedOnItsOwn) {
    Image& other = AddImage(canvas, "Other", {0, -600}, {200, 200});  // x 220..320, y 130..230
    auto* recorder = other.GameObject().AddComponent<PointerRecorder>();
    recorder->log = &log;
    Frame();

    Script().PointerDown(0, {270, 480});
    Script().PointerDown(1, {270, 180});
    Frame();
    Script().PointerMove(0, {300, 480});  // finger 0 drags the pad
    Frame();
    Script().PointerUp(1, {270, 180});  // finger 1 taps the other element meanwhile
    Frame();
    Script().PointerUp(0, {300, 480});
    Frame();
    EXPECT_EQ(log, (Log{"Pad:down", "Pad:potential", "Other:down", "Other:potential", "Pad:begin", "Pad:drag",
                        "Other:up", "Other:click", "Pad:up", "Pad:end"}));
}

TEST_F(PointerEventTest, DestroyingTheTargetMidPressEndsItsEvents) {
    Down({270, 480});
    Destroy(&pad->GameObject());
    MoveTo({300, 480});
    Up({300, 480});
    EXPECT_EQ(log, (Log{"Pad:down", "Pad:potential"}));
}

}  // namespace
}  // namespace eng::test
