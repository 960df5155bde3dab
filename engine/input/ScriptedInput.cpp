/*
 * Queues scripted pointer and key events and hands them out frame by frame. The public calls build
 * events that Push gives a concrete frame and inserts in frame order; TakeDue then cuts the due
 * ones off the front. Both rely on the queue staying sorted.
 */
#include "engine/input/ScriptedInput.h"

#include <algorithm>

#include "engine/core/Time.h"

namespace eng {

// With current at 7, kNextFrame and a past frame 5 both become 8, while 9 stays 9.
int64_t ScriptedInput::ResolveFrame(int64_t frame) const {
    // Pinned at queue time, so an event queued "for the next frame" is not overtaken by events
    // queued later with explicit frames, and a stroke keeps one step per frame.
    const int64_t current = std::max(Time::FrameCount(), _lastTakenFrame);
    return (frame == kNextFrame || frame <= current) ? current + 1 : frame;
}

void ScriptedInput::Push(Event event) {
    event.frame = ResolveFrame(event.frame);
    // upper_bound lands after the events of the same frame, which keeps them in queueing order.
    const auto at = std::upper_bound(_events.begin(), _events.end(), event.frame,
                                     [](int64_t frame, const Event& e) { return frame < e.frame; });
    _events.insert(at, event);
}

void ScriptedInput::PointerDown(int fingerId, Vector2 position, int64_t frame) {
    Push({EventKind::PointerDown, frame, fingerId, position, Key::Escape});
}

void ScriptedInput::PointerMove(int fingerId, Vector2 position, int64_t frame) {
    Push({EventKind::PointerMove, frame, fingerId, position, Key::Escape});
}

void ScriptedInput::PointerUp(int fingerId, Vector2 position, int64_t frame) {
    Push({EventKind::PointerUp, frame, fingerId, position, Key::Escape});
}

void ScriptedInput::PointerCancel(int fingerId, int64_t frame) {
    // A cancel carries no position, so zero only fills the field.
    Push({EventKind::PointerCancel, frame, fingerId, Vector2::Zero(), Key::Escape});
}

void ScriptedInput::Drag(int fingerId, const std::vector<Vector2>& points, int64_t startFrame) {
    if (points.empty()) return;
    // Resolved once so that all steps count from the same frame. Three points from frame 10 give
    // down at 10, moves at 11 and 12, up at 13.
    const int64_t first = ResolveFrame(startFrame);
    PointerDown(fingerId, points.front(), first);
    for (size_t i = 1; i < points.size(); ++i) {
        PointerMove(fingerId, points[i], first + static_cast<int64_t>(i));
    }
    PointerUp(fingerId, points.back(), first + static_cast<int64_t>(points.size()));
}

void ScriptedInput::Tap(int fingerId, Vector2 position, int64_t frame) {
    const int64_t first = ResolveFrame(frame);
    PointerDown(fingerId, position, first);
    PointerUp(fingerId, position, first + 1);
}

void ScriptedInput::KeyPress(Key key, int64_t frame) {
    const int64_t first = ResolveFrame(frame);
    Push({EventKind::KeyDown, first, 0, Vector2::Zero(), key});
    Push({EventKind::KeyUp, first + 1, 0, Vector2::Zero(), key});
}

void ScriptedInput::TakeDue(int64_t currentFrame, std::vector<Event>& due) {
    // Recorded even when nothing is due, so that later events cannot resolve to a frame already
    // taken; max keeps it from going back.
    _lastTakenFrame = std::max(_lastTakenFrame, currentFrame);
    const auto end = std::upper_bound(_events.begin(), _events.end(), currentFrame,
                                      [](int64_t frame, const Event& e) { return frame < e.frame; });
    due.assign(_events.begin(), end);
    _events.erase(_events.begin(), end);
}

}  // namespace eng
