// Synthetic SDL events fed straight into the input system: no window, no SDL_Init.
#include <SDL.h>
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"

namespace eng {
namespace {

constexpr float kDt = 1.f / 60.f;

// The event is zeroed first, so fields not set here, such as windowID and clicks, read 0. A
// `which` of 0 stands for an ordinary mouse; SDL_TOUCH_MOUSEID marks a mouse event that SDL made
// out of a touch.
SDL_Event MouseButton(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT, Uint32 which = 0) {
    SDL_Event e{};
    e.type = type;
    e.button.x = x;
    e.button.y = y;
    e.button.button = button;
    e.button.which = which;
    return e;
}

// xrel, yrel and the button state stay 0, so the deltas the tests expect have to come from
// successive absolute positions.
SDL_Event MouseMotion(int x, int y, Uint32 which = 0) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = x;
    e.motion.y = y;
    e.motion.which = which;
    return e;
}

// x and y are fractions of the window from 0 to 1 with the origin at the top left, as SDL reports
// touches, not pixels. The default device 1 is a plain touch device, unlike SDL_MOUSE_TOUCHID.
SDL_Event Finger(Uint32 type, SDL_FingerID finger, float x, float y, SDL_TouchID device = 1) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.touchId = device;
    e.tfinger.fingerId = finger;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}

// Only the scancode is filled in and keysym.sym stays 0, so these tests pin the mapping by
// physical key. A nonzero repeat marks the auto-repeat of a key that is already held.
SDL_Event KeyEvent(Uint32 type, SDL_Scancode code, Uint8 repeat = 0) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.scancode = code;
    e.key.repeat = repeat;
    return e;
}

// One mapping from SDL's mouse coordinates to the engine's. For a 270 x 480 window with a 540 x
// 960 drawable the density is 2, so (100, 200) becomes x = 200 and y = 960 - 400 = 560.
struct MouseCase {
    Vector2Int windowSize;
    Vector2Int drawableSize;
    Vector2Int mouse;  // window units, top-left origin (SDL)
    Vector2 expected;  // drawable pixels, bottom-left origin
};

class MouseAsFingerZero : public ::testing::TestWithParam<MouseCase> {};

TEST_P(MouseAsFingerZero, LeftButtonIsFingerZeroInBottomLeftPixels) {
    const MouseCase& c = GetParam();
    // The engine is built before Input::System() is dereferenced on the next line; keep that order
    // in new tests.
    Engine engine;
    InputSystem& input = *Input::System();
    input.SetWindowMetrics(c.windowSize, c.drawableSize);

    input.HandleEvent(MouseButton(SDL_MOUSEBUTTONDOWN, c.mouse.x, c.mouse.y));
    engine.StepFrame(kDt);
    ASSERT_EQ(Input::TouchCount(), 1);
    Touch t = Input::GetTouch(0);
    EXPECT_EQ(t.fingerId, 0);
    EXPECT_EQ(t.source, TouchSource::Mouse);
    EXPECT_EQ(t.phase, TouchPhase::Began);
    EXPECT_FLOAT_EQ(t.position.x, c.expected.x);
    EXPECT_FLOAT_EQ(t.position.y, c.expected.y);
    EXPECT_EQ(Input::MousePosition(), t.position);

    // Ten window units right and down: +x, -y in pixels, scaled by the pixel density.
    input.HandleEvent(MouseMotion(c.mouse.x + 10, c.mouse.y + 10));
    engine.StepFrame(kDt);
    t = Input::GetTouch(0);
    EXPECT_EQ(t.phase, TouchPhase::Moved);
    // The x ratio serves both axes because the cases scale width and height alike. Density 2 turns
    // the ten units into a delta of (20, -20); y changes sign because the engine's y points up.
    const float density = static_cast<float>(c.drawableSize.x) / static_cast<float>(c.windowSize.x);
    EXPECT_FLOAT_EQ(t.deltaPosition.x, 10 * density);
    EXPECT_FLOAT_EQ(t.deltaPosition.y, -10 * density);

    input.HandleEvent(MouseButton(SDL_MOUSEBUTTONUP, c.mouse.x + 10, c.mouse.y + 10));
    engine.StepFrame(kDt);
    // An ended touch is still reported for one frame, so that game code can see the phase; the
    // step after it removes the touch.
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    engine.StepFrame(kDt);
    EXPECT_EQ(Input::TouchCount(), 0);
}

// Density 1, the top-left corner and density 2. The corner (0, 0) maps to y = 960, the full height
// and not height - 1.
INSTANTIATE_TEST_SUITE_P(Screens, MouseAsFingerZero,
                         ::testing::Values(MouseCase{{540, 960}, {540, 960}, {100, 200}, {100, 760}},
                                           MouseCase{{540, 960}, {540, 960}, {0, 0}, {0, 960}},
                                           MouseCase{{270, 480}, {540, 960}, {100, 200}, {200, 560}}));

// Covers three presses that must not count: a right button, a left button SDL made from a touch,
// and a finger SDL made from the mouse. Were the last two let through, one physical press could
// show up as two touches.
TEST(SdlInput, OtherButtonsAndTouchSynthesisedMouseAreNoTouches) {
    Engine engine;
    InputSystem& input = *Input::System();
    input.HandleEvent(MouseButton(SDL_MOUSEBUTTONDOWN, 5, 5, SDL_BUTTON_RIGHT));
    input.HandleEvent(MouseButton(SDL_MOUSEBUTTONDOWN, 5, 5, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID));
    input.HandleEvent(Finger(SDL_FINGERDOWN, 3, 0.5f, 0.5f, SDL_MOUSE_TOUCHID));
    engine.StepFrame(kDt);
    EXPECT_EQ(Input::TouchCount(), 0);
    // Motion without a pressed button only moves the mouse.
    input.HandleEvent(MouseMotion(40, 60));
    engine.StepFrame(kDt);
    EXPECT_EQ(Input::TouchCount(), 0);
    // y is 960 - 60 = 900. No metrics are set in this test, so it also relies on the default 540 x
    // 960 screen at density 1.
    EXPECT_EQ(Input::MousePosition(), Vector2(40, 900));
}

// SDL's finger ids are arbitrary numbers, while the engine hands out small ones from 0. On the
// default 540 x 960 screen (0.25, 0.25) becomes (135, 720), and a y of 1.0 is the bottom edge, 0.
TEST(SdlInput, FingersGetTheLowestFreeIdAndPixelPositions) {
    Engine engine;
    InputSystem& input = *Input::System();
    input.HandleEvent(Finger(SDL_FINGERDOWN, 1001, 0.25f, 0.25f));
    input.HandleEvent(Finger(SDL_FINGERDOWN, 1002, 0.5f, 1.0f));
    engine.StepFrame(kDt);
    ASSERT_EQ(Input::TouchCount(), 2);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 0);
    EXPECT_EQ(Input::GetTouch(0).position, Vector2(135, 720));
    EXPECT_EQ(Input::GetTouch(1).fingerId, 1);
    EXPECT_EQ(Input::GetTouch(1).position, Vector2(270, 0));

    // One finger lifts and another lands between two steps. In the next frame the count of 2 is
    // made up of the ended touch and the one still held; the new finger is not reported yet.
    input.HandleEvent(Finger(SDL_FINGERUP, 1001, 0.25f, 0.25f));
    input.HandleEvent(Finger(SDL_FINGERDOWN, 1003, 0.75f, 0.5f));
    engine.StepFrame(kDt);
    ASSERT_EQ(Input::TouchCount(), 2);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    // The freed id is taken again, but only once the old touch is gone.
    engine.StepFrame(kDt);
    ASSERT_EQ(Input::TouchCount(), 2);
    // The index is not the finger id: the older touch 1 has moved to the front and the new finger
    // follows it with the reused id 0. Its position is (0.75 * 540, 0.5 * 960) = (405, 480).
    EXPECT_EQ(Input::GetTouch(0).fingerId, 1);
    EXPECT_EQ(Input::GetTouch(1).fingerId, 0);
    EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Began);
    EXPECT_EQ(Input::GetTouch(1).position, Vector2(405, 480));
}

// No finger or button up is sent here, so the background event alone has to finish both touches.
// They show as Canceled for one frame and are gone after the next step.
TEST(SdlInput, GoingToBackgroundCancelsEveryTouch) {
    Engine engine;
    InputSystem& input = *Input::System();
    input.HandleEvent(Finger(SDL_FINGERDOWN, 7, 0.1f, 0.1f));
    input.HandleEvent(MouseButton(SDL_MOUSEBUTTONDOWN, 1, 1));
    engine.StepFrame(kDt);
    ASSERT_EQ(Input::TouchCount(), 2);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 0);  // the finger came first and holds 0
    EXPECT_EQ(Input::GetTouch(1).fingerId, 1);  // so the mouse takes the next free id
    EXPECT_EQ(Input::GetTouch(1).source, TouchSource::Mouse);
    SDL_Event e{};
    e.type = SDL_APP_WILLENTERBACKGROUND;
    input.HandleEvent(e);
    engine.StepFrame(kDt);
    ASSERT_EQ(Input::TouchCount(), 2);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Canceled);
    EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Canceled);
    engine.StepFrame(kDt);
    EXPECT_EQ(Input::TouchCount(), 0);
}

// The Android back key arrives as AC_BACK and is read as Escape. GetKeyDown holds only for the
// frame of the press, whereas GetKey stays true until the key goes up.
TEST(SdlInput, KeysMapEscapeBackAndIgnoreRepeats) {
    Engine engine;
    InputSystem& input = *Input::System();
    input.HandleEvent(KeyEvent(SDL_KEYDOWN, SDL_SCANCODE_AC_BACK));
    engine.StepFrame(kDt);
    EXPECT_TRUE(Input::GetKeyDown(Key::Escape));
    // A repeat must not look like a new press, yet the key still counts as held.
    input.HandleEvent(KeyEvent(SDL_KEYDOWN, SDL_SCANCODE_AC_BACK, 1));
    engine.StepFrame(kDt);
    EXPECT_FALSE(Input::GetKeyDown(Key::Escape));
    EXPECT_TRUE(Input::GetKey(Key::Escape));
    input.HandleEvent(KeyEvent(SDL_KEYUP, SDL_SCANCODE_AC_BACK));
    input.HandleEvent(KeyEvent(SDL_KEYDOWN, SDL_SCANCODE_F12));
    engine.StepFrame(kDt);
    EXPECT_TRUE(Input::GetKeyUp(Key::Escape));
    EXPECT_FALSE(Input::GetKey(Key::Escape));
    EXPECT_TRUE(Input::GetKeyDown(Key::F12));
}

TEST(SdlInput, QuitAndWindowCloseStopTheEngine) {
    // Each pass builds a new engine, so the quit flag left by the first pass cannot satisfy the
    // second.
    for (bool viaWindow : {false, true}) {
        Engine engine;
        SDL_Event e{};
        if (viaWindow) {
            e.type = SDL_WINDOWEVENT;
            e.window.event = SDL_WINDOWEVENT_CLOSE;
        } else {
            e.type = SDL_QUIT;
        }
        EXPECT_FALSE(engine.QuitRequested());
        Input::System()->HandleEvent(e);
        // Checked without a StepFrame in between: the request has to be visible as soon as the
        // event is handled.
        EXPECT_TRUE(engine.QuitRequested());
    }
}

TEST(SdlInput, ResizeKeepsThePixelDensity) {
    Engine engine;
    InputSystem& input = *Input::System();
    // Sets the density to 540 / 270 = 2. The resize event carries window units only and its id
    // matches no window to ask for a drawable size, so the old density is applied: 300 x 400
    // becomes 600 x 800.
    input.SetWindowMetrics({270, 480}, {540, 960});
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = SDL_WINDOWEVENT_SIZE_CHANGED;
    e.window.windowID = 12345;  // no such window
    e.window.data1 = 300;
    e.window.data2 = 400;
    input.HandleEvent(e);
    EXPECT_EQ(input.WindowSize(), Vector2Int(300, 400));
    EXPECT_EQ(Input::ScreenSize(), Vector2Int(600, 800));
}

}  // namespace
}  // namespace eng
