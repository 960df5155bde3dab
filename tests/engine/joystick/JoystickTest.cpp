// The on-screen joystick driven by scripted fingers through the real UI event path.
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/joystick/Joystick.h"
#include "engine/joystick/JoystickTypes.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/RectTransform.h"

namespace eng {
namespace {

void ExpectNear(Vector2 a, Vector2 b, float tolerance = 1e-3f) {
    EXPECT_NEAR(a.x, b.x, tolerance);
    EXPECT_NEAR(a.y, b.y, tolerance);
}

// Builds a canvas with one fixed joystick and leaves it laid out and untouched. Tests script a
// pointer, call Frame() so the UI handles it, then read the joystick; a pointer change is not
// looked at before that step.
class JoystickTest : public ::testing::Test {
protected:
    // A 1080 x 1920 window: one canvas unit is one pixel, and the fixed base sits at its centre.
    static constexpr Vector2 kCentre{540, 960};

    JoystickTest() {
        RegisterJoystickTypes();
        Input::System()->SetVirtualScreen({1080, 1920});
        GameObject* root = GameObject::Create("Canvas");
        root->AddComponent<Canvas>();
        root->AddComponent<CanvasScaler>();
        joystick = Joystick::Create(root->Transform(), JoystickKind::Fixed);
        // A range of 100 pixels makes direction = offset / 100, so the dead zone of 0.2 is a
        // circle of 20 pixels round the centre.
        joystick->SetHandleRange(100.0f);
        joystick->SetDeadZone(0.2f);
        // One frame runs before any test body, so that layout is done when a test first presses or
        // reads a position.
        Frame();
    }

    void Frame() { engine.StepFrame(1.0f / 60.0f); }
    ScriptedInput& Script() { return Input::System()->Scripted(); }
    Vector2 BaseOnScreen() const {
        const Vector3 p = joystick->Base()->Transform().Position();
        return {p.x, p.y};
    }

    // Declared before joystick and built before the constructor body, which already needs
    // Input::System() and creates objects.
    Engine engine;
    Joystick* joystick = nullptr;
};

// The offset (300, 400) has length 500, beyond the range, and is cut to (0.6, 0.8). (10, 10) has
// length 0.14 after scaling, below 0.2, and gives zero. (-30, 40) gives (-0.3, 0.4) unchanged:
// values past the dead zone are not stretched to start from 0.
TEST_F(JoystickTest, DirectionIsClampedToLengthOneAndZeroInTheDeadZone) {
    struct Case {
        Vector2 offset;  // of the finger from the base's centre, pixels
        Vector2 expected;
    };
    const Case cases[] = {
        {{50, 0}, {0.5f, 0}}, {{0, -100}, {0, -1}}, {{300, 400}, {0.6f, 0.8f}},
        {{10, 10}, {0, 0}},   {{-15, 0}, {0, 0}},   {{-30, 40}, {-0.3f, 0.4f}},
    };
    // The press happens once and the loop then drags the same finger, so each case follows on from
    // the one before without a release.
    Script().PointerDown(0, kCentre + cases[0].offset);
    Frame();
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.offset.x << ", " << c.offset.y);
        Script().PointerMove(0, kCentre + c.offset);
        Frame();
        EXPECT_TRUE(joystick->IsHeld());
        ExpectNear(joystick->Direction(), c.expected);
        EXPECT_LE(joystick->Direction().Magnitude(), 1.0f + 1e-6f);
    }
    ExpectNear(BaseOnScreen(), kCentre);  // a fixed base never moves

    Script().PointerUp(0, kCentre + Vector2(300, 400));
    Frame();
    EXPECT_FALSE(joystick->IsHeld());
    EXPECT_EQ(joystick->Direction(), Vector2::Zero());
    EXPECT_EQ(joystick->Handle()->AnchoredPosition(), Vector2::Zero());
}

// The base is hidden until a press and then centred on it, so the press itself gives direction
// zero; moving 50 of the 100 pixels gives 0.5.
TEST_F(JoystickTest, FloatingBaseAppearsUnderTheFingerAndHidesOnRelease) {
    joystick->SetKind(JoystickKind::Floating);
    EXPECT_FALSE(joystick->Base()->GameObject().ActiveSelf());
    const Vector2 press{200, 300};
    Script().PointerDown(0, press);
    Frame();
    EXPECT_TRUE(joystick->Base()->GameObject().ActiveSelf());
    ExpectNear(BaseOnScreen(), press);
    EXPECT_EQ(joystick->Direction(), Vector2::Zero());

    Script().PointerMove(0, press + Vector2(0, 50));
    Frame();
    ExpectNear(joystick->Direction(), {0, 0.5f});

    // A second finger does not take the stick over.
    Script().PointerDown(1, {900, 1500});
    Frame();
    ExpectNear(joystick->Direction(), {0, 0.5f});

    // Finger 0 is still down in the script. Release() must reset the stick at once, without a
    // pointer up and without another frame.
    joystick->Release();  // as the game does when play starts
    EXPECT_EQ(joystick->Direction(), Vector2::Zero());
    EXPECT_FALSE(joystick->Base()->GameObject().ActiveSelf());
}

TEST_F(JoystickTest, DynamicBaseFollowsTheFingerPastTheThreshold) {
    joystick->SetKind(JoystickKind::Dynamic);
    const Vector2 press{400, 600};
    Script().PointerDown(0, press);
    Frame();
    Script().PointerMove(0, press + Vector2(300, 0));
    Frame();
    ExpectNear(joystick->Direction(), {1, 0});
    // The finger is 300 from the press and the range is 100, so the base is dragged along by the
    // excess of 200, which leaves the finger exactly at full range.
    ExpectNear(BaseOnScreen(), press + Vector2(200, 0));
    Script().PointerMove(0, press + Vector2(250, 0));  // back inside the range: the base stays
    Frame();
    // The finger is at 250 and the base at 200, so the offset is 50 and the direction 0.5.
    ExpectNear(joystick->Direction(), {0.5f, 0});
    ExpectNear(BaseOnScreen(), press + Vector2(200, 0));
    Script().PointerUp(0, press);
    Frame();
    EXPECT_FALSE(joystick->Base()->GameObject().ActiveSelf());
}

}  // namespace
}  // namespace eng
