// One finger on the screen as game code reads it during a frame. Positions are
// pixels of the drawable surface with the origin at the BOTTOM-LEFT corner.
#pragma once

#include "engine/math/Vector2.h"

namespace eng {

enum class TouchPhase {
    Began,       ///< The finger went down this frame.
    Moved,       ///< It moved this frame (deltaPosition is the motion since the last frame).
    Stationary,  ///< It is down and did not move this frame.
    Ended,       ///< It was lifted this frame; the touch is gone next frame.
    Canceled,    ///< The platform took it away (app sent to background); gone next frame.
};

/// Where a touch came from; game code should not need it, tools may.
enum class TouchSource {
    Finger,    ///< An SDL finger event (touch screen).
    Mouse,     ///< The left mouse button: finger 0 (unless a real finger holds 0 at the press).
    Scripted,  ///< ScriptedInput (tests and the bot).
};

struct Touch {
    int fingerId = 0;       ///< Stable while the finger is down; the lowest free id at Began. [Limit: >= 0]
    Vector2 position;       ///< Pixels, bottom-left origin.
    Vector2 deltaPosition;  ///< Pixels moved since the previous frame (zero at Began).
    TouchPhase phase = TouchPhase::Began;
    TouchSource source = TouchSource::Finger;
};

}  // namespace eng
