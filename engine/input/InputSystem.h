// The engine system behind Input: pumps SDL events in the platform-events
// phase (window close, resize, keys, mouse, fingers), merges the scripted
// source, and turns both into this frame's touches. Headless it never touches
// SDL; the screen is then a settable virtual one (540 x 960 by default).
// It can record every event it takes, with its frame, and replay a recording:
// a replaying system takes no other input, so the frames repeat exactly.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "engine/core/EngineSystem.h"
#include "engine/input/InputRecording.h"
#include "engine/input/Key.h"
#include "engine/input/ScriptedInput.h"
#include "engine/input/Touch.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector2Int.h"
#include "engine/rx/EventStream.h"

union SDL_Event;
struct SDL_Window;

namespace eng {

class InputRecorder;

class InputSystem final : public EngineSystem {
public:
    InputSystem();
    ~InputSystem() override;

    // ---- Frame state (what Input reads) ---------------------------------------------------------
    /// Touches of this frame in the order they began.
    const std::vector<Touch>& Touches() const { return _touches; }
    /// The touch with this finger id, or nullptr.
    const Touch* FindTouch(int fingerId) const;
    bool GetKey(Key key) const { return _held[Index(key)]; }
    bool GetKeyDown(Key key) const { return _down[Index(key)]; }
    bool GetKeyUp(Key key) const { return _up[Index(key)]; }
    /// Last known mouse position: pixels, bottom-left origin.
    Vector2 MousePosition() const { return _mousePosition; }
    /// Wheel motion this frame (+y away from the user).
    Vector2 MouseScrollDelta() const { return _scrollDelta; }

    // ---- Screen ---------------------------------------------------------------------------------
    /// Drawable size in pixels (what Screen.width/height mean to game code).
    Vector2Int ScreenSize() const { return _drawableSize; }
    /// Window size in the window system's units (differs from ScreenSize on high-DPI displays).
    Vector2Int WindowSize() const { return _windowSize; }
    /// Sets the screen of a headless run (or a test); window and drawable become this size.
    /// [Limit: both >= 1; smaller values are raised to 1]
    void SetVirtualScreen(Vector2Int size);
    /// Window size and drawable size, e.g. after a resize. [Limit: both >= 1]
    void SetWindowMetrics(Vector2Int windowSize, Vector2Int drawableSize);
    /// Called by the renderer once its window exists: SDL events are pumped from then on and the
    /// metrics follow the window's resize events. The window pointer is not kept.
    void AttachWindow(SDL_Window* window);
    /// Published after every change of ScreenSize.
    const EventStream<Vector2Int>& OnScreenSizeChanged() const { return _screenSizeChanged; }

    // ---- Sources --------------------------------------------------------------------------------
    ScriptedInput& Scripted() { return _scripted; }
    /// Feeds one SDL event (the pump calls this; tests call it with synthetic events, no window
    /// needed). Pointer and key events take effect in the next platform-events phase.
    void HandleEvent(const SDL_Event& event);

    // ---- Recording and replay -------------------------------------------------------------------
    /// Writes every event taken from the next frame on (pointers, keys, wheel, screen changes) to
    /// recorder, which must outlive the recording; nullptr stops.
    void Record(InputRecorder* recorder);
    /// From the next frame on, input comes only from the recording, each event in its frame; the
    /// screen takes the recording's sizes. Touches, keys and scripted events from elsewhere are
    /// dropped, and window resizes no longer change the screen.
    void Replay(InputRecording recording);
    bool Replaying() const { return _replay.has_value(); }
    /// Replayed events not yet taken.
    int ReplayEventsLeft() const;

    // ---- EngineSystem ---------------------------------------------------------------------------
    void PlatformEvents() override;

private:
    enum class PointerKind { Down, Move, Up, Cancel };
    struct PointerEvent {
        PointerKind kind;
        int fingerId;
        Vector2 position;
        TouchSource source;
    };
    struct KeyEvent {
        Key key;
        bool down;
    };
    struct FingerSlot {
        int64_t sdlFingerId;
        int fingerId;
    };

    static size_t Index(Key key) { return static_cast<size_t>(key); }
    void BeginFrame();
    void ApplyPointers();
    /// false: the event must wait for the next frame (the finger already changed phase this frame).
    bool ApplyPointer(const PointerEvent& event);
    void CancelAll();
    int LowestFreeFingerId() const;
    Vector2 WindowToPixels(float x, float y) const;
    void ReadWindowMetrics(SDL_Window* window);
    /// Swaps this frame's new events for the recording's (replay) or writes them out (record).
    void TakeRecordedFrame(size_t firstNewPointer);
    void WriteRecordedFrame(size_t firstNewPointer);

    bool _headless = true;
    bool _pumping = false;  ///< A window exists: poll SDL's queue each frame.
    bool _mouseDown = false;
    int _mouseFingerId = 0;  ///< The left button's touch: 0 unless a real finger held 0 at the press.
    Vector2Int _windowSize{540, 960};
    Vector2Int _drawableSize{540, 960};
    EventStream<Vector2Int> _screenSizeChanged;

    std::vector<Touch> _touches;
    std::vector<PointerEvent> _pending;   ///< Arrived since the last frame, or deferred from it.
    std::vector<PointerEvent> _deferred;  ///< ApplyPointers' list of those that wait, storage kept.
    std::vector<int> _blocked;            ///< ApplyPointers' fingers whose events wait.
    size_t _carriedPointers = 0;          ///< The first ones in _pending, deferred by the last frame.
    std::vector<KeyEvent> _pendingKeys;
    std::vector<ScriptedInput::Event> _dueScripted;  ///< This frame's scripted events, storage kept.
    std::vector<FingerSlot> _fingers;                ///< SDL finger ids currently down and their touch ids.
    std::array<bool, static_cast<size_t>(Key::Count)> _held{};
    std::array<bool, static_cast<size_t>(Key::Count)> _down{};
    std::array<bool, static_cast<size_t>(Key::Count)> _up{};
    Vector2 _mousePosition;
    Vector2 _scrollDelta;
    Vector2 _pendingScroll;
    ScriptedInput _scripted;

    InputRecorder* _recorder = nullptr;
    Vector2Int _recordedWindowSize;  ///< Screen last written to the recording.
    Vector2Int _recordedDrawableSize;
    std::optional<InputRecording> _replay;
    size_t _replayNext = 0;  ///< Index of the next replayed event.
};

}  // namespace eng
