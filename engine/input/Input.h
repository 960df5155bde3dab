// What game code reads of the player's hands: touches (the left mouse button
// is finger 0), a few keys, the mouse and the screen size. A static facade over
// the current engine's InputSystem; with no engine everything reads empty.
#pragma once

#include <vector>

#include "engine/input/Key.h"
#include "engine/input/Touch.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector2Int.h"

namespace eng {

class InputSystem;

class Input {
public:
    /// The current engine's input system (created on first use), or nullptr without an engine.
    /// Tests and the bot queue touches through System()->Scripted().
    static InputSystem* System();

    static int TouchCount();
    /// Touch i of this frame, in the order they began. [Limit: 0 <= i < TouchCount(); others
    /// return a default Touch with phase Canceled and log nothing]
    static Touch GetTouch(int index);
    static const std::vector<Touch>& Touches();

    /// Held this frame.
    static bool GetKey(Key key);
    /// Went down this frame.
    static bool GetKeyDown(Key key);
    /// Went up this frame.
    static bool GetKeyUp(Key key);

    /// Pixels, bottom-left origin.
    static Vector2 MousePosition();
    static Vector2 MouseScrollDelta();

    /// Drawable pixels.
    static int ScreenWidth();
    static int ScreenHeight();
    static Vector2Int ScreenSize();
};

}  // namespace eng
