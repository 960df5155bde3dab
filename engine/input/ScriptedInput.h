// A queue of pointer and key events for tests and the bot. Events are fed into
// the same path as SDL's, so a scripted finger produces exactly the touches a
// real one would. Frames are Time::FrameCount() values: an event "at frame N"
// is applied in the platform-events phase of frame N.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/input/Key.h"
#include "engine/math/Vector2.h"

namespace eng {

class ScriptedInput {
public:
    /// Frame value meaning "the next frame that processes input".
    static constexpr int64_t kNextFrame = -1;

    enum class EventKind { PointerDown, PointerMove, PointerUp, PointerCancel, KeyDown, KeyUp };

    struct Event {
        EventKind kind = EventKind::PointerDown;
        int64_t frame = kNextFrame;  ///< Applied in this frame, or the next one when already past.
        int fingerId = 0;            ///< Pointer events. [Limit: >= 0]
        Vector2 position;            ///< Pointer events: pixels, bottom-left origin.
        Key key = Key::Escape;       ///< Key events.
    };

    /// Finger fingerId goes down at position (pixels, bottom-left origin).
    void PointerDown(int fingerId, Vector2 position, int64_t frame = kNextFrame);
    void PointerMove(int fingerId, Vector2 position, int64_t frame = kNextFrame);
    void PointerUp(int fingerId, Vector2 position, int64_t frame = kNextFrame);
    void PointerCancel(int fingerId, int64_t frame = kNextFrame);
    /// A whole stroke: down at points[0] in startFrame, one move per following frame through
    /// the other points, up at the last point the frame after. Nothing for an empty list.
    void Drag(int fingerId, const std::vector<Vector2>& points, int64_t startFrame = kNextFrame);
    /// A tap: down in frame, up in the frame after.
    void Tap(int fingerId, Vector2 position, int64_t frame = kNextFrame);
    /// Key down in frame, up in the frame after (GetKeyDown is true for exactly one frame).
    void KeyPress(Key key, int64_t frame = kNextFrame);

    int PendingCount() const { return static_cast<int>(_events.size()); }
    void Clear() { _events.clear(); }

    /// Removes the events due in currentFrame (their frame <= currentFrame or kNextFrame) and puts
    /// them, in order, in due (replacing what it held; its storage is reused from frame to frame).
    /// Events of one frame keep the order they were queued in. Called by InputSystem.
    void TakeDue(int64_t currentFrame, std::vector<Event>& due);

private:
    /// kNextFrame, or a frame already processed, becomes the next frame to be processed.
    int64_t ResolveFrame(int64_t frame) const;
    void Push(Event event);

    std::vector<Event> _events;   ///< Stably ordered by frame.
    int64_t _lastTakenFrame = 0;  ///< The latest frame TakeDue ran for.
};

}  // namespace eng
