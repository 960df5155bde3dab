// One input event as it entered the input system in one frame: what a
// recording keeps and a replay feeds back, so the replayed frames see the same
// touches, keys, wheel and screen as the recorded ones.
#pragma once

#include <cstdint>

#include "engine/input/Key.h"
#include "engine/input/Touch.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector2Int.h"

namespace eng {

struct RecordedEvent {
    enum class Kind { PointerDown, PointerMove, PointerUp, PointerCancel, KeyDown, KeyUp, Scroll, Screen };

    int64_t frame = 0;  ///< Time::FrameCount() of the platform-events phase that took it. [Limit: >= 1]
    Kind kind = Kind::PointerDown;
    int fingerId = 0;                            ///< Pointer events. [Limit: >= 0]
    Vector2 position;                            ///< Pointer events: pixels, bottom-left origin.
    TouchSource source = TouchSource::Scripted;  ///< Pointer events: where the touch came from.
    Key key = Key::Escape;                       ///< Key events.
    Vector2 scroll;                              ///< Scroll: the wheel motion of the frame.
    Vector2Int windowSize;                       ///< Screen: window units. [Limit: both >= 1]
    Vector2Int drawableSize;                     ///< Screen: pixels. [Limit: both >= 1]

    bool IsPointer() const { return kind <= Kind::PointerCancel; }
    bool operator==(const RecordedEvent&) const = default;
};

}  // namespace eng
