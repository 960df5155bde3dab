/*
 * Turns SDL events, scripted events or a recording into the touches, key flags and scroll that
 * game code reads for one frame. PlatformEvents is the frame's entry: it clears last frame's
 * one-frame states, gathers new input into queues, lets a replay replace it or a recorder copy it,
 * then applies the queues. Pointer events that must wait stay at the front of _pending for the
 * next frame, and _carriedPointers counts them so they are not recorded or discarded as new.
 * Positions are in drawable pixels with y growing upwards, converted as the events arrive.
 */
#include "engine/input/InputSystem.h"

#include <SDL.h>

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/input/InputRecorder.h"

namespace eng {
namespace {

// Scancodes stand for physical key positions, so W, A, S and D keep their places on other keyboard
// layouts. A false return leaves key unset, and the caller must not read it.
bool MapScancode(SDL_Scancode code, Key& key) {
    switch (code) {
        case SDL_SCANCODE_ESCAPE:
        case SDL_SCANCODE_AC_BACK:
            key = Key::Escape;
            return true;
        case SDL_SCANCODE_F1:
            key = Key::F1;
            return true;
        case SDL_SCANCODE_F12:
            key = Key::F12;
            return true;
        case SDL_SCANCODE_SPACE:
            key = Key::Space;
            return true;
        case SDL_SCANCODE_RETURN:
        case SDL_SCANCODE_KP_ENTER:
            key = Key::Return;
            return true;
        case SDL_SCANCODE_LEFT:
            key = Key::Left;
            return true;
        case SDL_SCANCODE_RIGHT:
            key = Key::Right;
            return true;
        case SDL_SCANCODE_UP:
            key = Key::Up;
            return true;
        case SDL_SCANCODE_DOWN:
            key = Key::Down;
            return true;
        case SDL_SCANCODE_W:
            key = Key::W;
            return true;
        case SDL_SCANCODE_A:
            key = Key::A;
            return true;
        case SDL_SCANCODE_S:
            key = Key::S;
            return true;
        case SDL_SCANCODE_D:
            key = Key::D;
            return true;
        default:
            return false;
    }
}

// Recorded pointer kinds are the input system's own, in the same order.
static_assert(static_cast<int>(RecordedEvent::Kind::PointerDown) == 0 &&
              static_cast<int>(RecordedEvent::Kind::PointerMove) == 1 &&
              static_cast<int>(RecordedEvent::Kind::PointerUp) == 2 &&
              static_cast<int>(RecordedEvent::Kind::PointerCancel) == 3);

// A touch that is over stays in _touches until the next BeginFrame, so the game sees its end for
// one frame.
bool IsOver(TouchPhase phase) {
    return phase == TouchPhase::Ended || phase == TouchPhase::Canceled;
}

}  // namespace

InputSystem::InputSystem() {
    const Engine* engine = Engine::Current();
    _headless = engine == nullptr || engine->Headless();
}

InputSystem::~InputSystem() = default;

const Touch* InputSystem::FindTouch(int fingerId) const {
    for (const Touch& t : _touches) {
        if (t.fingerId == fingerId) return &t;
    }
    return nullptr;
}

void InputSystem::SetVirtualScreen(Vector2Int size) {
    SetWindowMetrics(size, size);
}

void InputSystem::SetWindowMetrics(Vector2Int windowSize, Vector2Int drawableSize) {
    // Sizes are raised to at least 1 because WindowToPixels divides by the window size; a window
    // reported as 0 by 0 becomes 1 by 1.
    windowSize = {std::max(windowSize.x, 1), std::max(windowSize.y, 1)};
    drawableSize = {std::max(drawableSize.x, 1), std::max(drawableSize.y, 1)};
    _windowSize = windowSize;
    // The window size is stored before this exit, as it changes the mouse scale even when the
    // pixel size stays. Subscribers are told of pixel size changes alone.
    if (drawableSize == _drawableSize) return;
    _drawableSize = drawableSize;
    _screenSizeChanged.Publish(_drawableSize);
}

void InputSystem::ReadWindowMetrics(SDL_Window* window) {
    if (_replay) return;  // the recording decides the screen
    Vector2Int windowSize;
    Vector2Int pixels;
    SDL_GetWindowSize(window, &windowSize.x, &windowSize.y);
    SDL_GetWindowSizeInPixels(window, &pixels.x, &pixels.y);
    SetWindowMetrics(windowSize, pixels);
}

void InputSystem::AttachWindow(SDL_Window* window) {
    if (!window) return;
    _pumping = !_headless;
    ReadWindowMetrics(window);
}

// Scales window units to pixels and flips y, since SDL counts from the top. With a 540 by 960
// window and 1080 by 1920 pixels, (100, 200) becomes (200, 1920 - 400) = (200, 1520).
Vector2 InputSystem::WindowToPixels(float x, float y) const {
    const float sx = static_cast<float>(_drawableSize.x) / static_cast<float>(_windowSize.x);
    const float sy = static_cast<float>(_drawableSize.y) / static_cast<float>(_windowSize.y);
    return {x * sx, static_cast<float>(_drawableSize.y) - y * sy};
}

// Ids are reused from the bottom: with 0 and 2 held, the next press gets 1. The mouse's id counts
// as taken just while the button is down.
int InputSystem::LowestFreeFingerId() const {
    for (int id = 0;; ++id) {
        const bool used = (id == _mouseFingerId && _mouseDown) ||
                          std::any_of(_fingers.begin(), _fingers.end(),
                                      [id](const FingerSlot& s) { return s.fingerId == id; });
        if (!used) return id;
    }
}

// Quitting, the mouse position and the screen size take effect at once; touches and key flags wait
// in queues until PlatformEvents applies them.
void InputSystem::HandleEvent(const SDL_Event& e) {
    switch (e.type) {
        case SDL_QUIT:
            if (Engine* engine = Engine::Current()) engine->Quit();
            break;
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_CLOSE) {
                if (Engine* engine = Engine::Current()) engine->Quit();
            } else if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
                       e.window.event == SDL_WINDOWEVENT_RESIZED) {
                if (SDL_Window* window = SDL_GetWindowFromID(e.window.windowID)) {
                    ReadWindowMetrics(window);
                } else {
                    // A synthetic event without a window: keep the current pixel density.
                    const float scale =
                        static_cast<float>(_drawableSize.x) / static_cast<float>(_windowSize.x);
                    const Vector2Int size{e.window.data1, e.window.data2};
                    SetWindowMetrics(size, {static_cast<int>(static_cast<float>(size.x) * scale + 0.5f),
                                            static_cast<int>(static_cast<float>(size.y) * scale + 0.5f)});
                }
            }
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            if (e.key.repeat != 0) break;
            Key key;
            if (MapScancode(e.key.keysym.scancode, key)) _pendingKeys.push_back({key, e.type == SDL_KEYDOWN});
            break;
        }
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID) break;  // already seen as a finger
            _mousePosition = WindowToPixels(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y));
            if (_mouseDown) {
                _pending.push_back({PointerKind::Move, _mouseFingerId, _mousePosition, TouchSource::Mouse});
            }
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
            _mousePosition = WindowToPixels(static_cast<float>(e.button.x), static_cast<float>(e.button.y));
            const bool down = e.type == SDL_MOUSEBUTTONDOWN;
            if (down == _mouseDown) break;  // a lost press or release; keep the pairs balanced
            if (down) _mouseFingerId = LowestFreeFingerId();  // 0 unless a real finger holds it
            // Set after the id is picked: were it true earlier, a stale id 0 would look taken and
            // the press would get 1.
            _mouseDown = down;
            _pending.push_back({down ? PointerKind::Down : PointerKind::Up, _mouseFingerId, _mousePosition,
                                TouchSource::Mouse});
            break;
        }
        case SDL_MOUSEWHEEL: {
            const float flip = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.f : 1.f;
            _pendingScroll += Vector2(e.wheel.preciseX, e.wheel.preciseY) * flip;
            break;
        }
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            if (e.tfinger.touchId == SDL_MOUSE_TOUCHID) break;  // the mouse, handled above
            // SDL gives finger positions as fractions from the top left, so they need no window
            // size: y = 0.25 on 1920 pixels becomes 0.75 * 1920 = 1440.
            const Vector2 position{e.tfinger.x * static_cast<float>(_drawableSize.x),
                                   (1.f - e.tfinger.y) * static_cast<float>(_drawableSize.y)};
            auto slot = std::find_if(_fingers.begin(), _fingers.end(), [&](const FingerSlot& s) {
                return s.sdlFingerId == e.tfinger.fingerId;
            });
            if (e.type == SDL_FINGERDOWN) {
                if (slot != _fingers.end()) break;
                const int id = LowestFreeFingerId();
                _fingers.push_back({e.tfinger.fingerId, id});
                _pending.push_back({PointerKind::Down, id, position, TouchSource::Finger});
            } else if (slot != _fingers.end()) {
                const bool up = e.type == SDL_FINGERUP;
                _pending.push_back({up ? PointerKind::Up : PointerKind::Move, slot->fingerId, position,
                                    TouchSource::Finger});
                // The slot goes after its id was used above. The id is free at once, and a new
                // finger may take it in the same frame; ApplyPointer then holds that press back.
                if (up) _fingers.erase(slot);
            }
            break;
        }
        case SDL_APP_WILLENTERBACKGROUND:
            CancelAll();
            break;
        default:
            break;
    }
}

// Ends what is held by queueing a cancel for it and forgetting the slots. A release that arrives
// later finds no slot, or no mouse button down, and is ignored.
void InputSystem::CancelAll() {
    for (const FingerSlot& s : _fingers) {
        _pending.push_back({PointerKind::Cancel, s.fingerId, Vector2::Zero(), TouchSource::Finger});
    }
    _fingers.clear();
    if (_mouseDown) {
        _pending.push_back({PointerKind::Cancel, _mouseFingerId, _mousePosition, TouchSource::Mouse});
        _mouseDown = false;
    }
}

void InputSystem::BeginFrame() {
    // Ended touches must go before the phases are reset, or they would turn Stationary and stay in
    // the list. _held is left alone because it lasts across frames.
    std::erase_if(_touches, [](const Touch& t) { return IsOver(t.phase); });
    for (Touch& t : _touches) {
        t.phase = TouchPhase::Stationary;
        t.deltaPosition = Vector2::Zero();
    }
    _down.fill(false);
    _up.fill(false);
}

// Returns false when the event must wait for the next frame; true means it is done with, even if
// it was ignored. A tap at (10, 10) that moves to (30, 10) and lifts at (35, 10) within one frame
// shows as Began in that frame, and in the next as Ended with a delta of (25, 0).
bool InputSystem::ApplyPointer(const PointerEvent& event) {
    auto it = std::find_if(_touches.begin(), _touches.end(),
                           [&](const Touch& t) { return t.fingerId == event.fingerId; });
    Touch* touch = it == _touches.end() ? nullptr : &*it;
    switch (event.kind) {
        case PointerKind::Down:
            if (!touch) {
                Touch t;
                t.fingerId = event.fingerId;
                t.position = event.position;
                t.phase = TouchPhase::Began;
                t.source = event.source;
                _touches.push_back(t);
                return true;
            }
            // The same finger lifted this frame: the new press begins next frame.
            if (IsOver(touch->phase)) return false;
            // A press while already down means a release was lost; read it as a move.
            if (touch->phase == TouchPhase::Began) return false;
            [[fallthrough]];
        case PointerKind::Move:
            if (!touch || IsOver(touch->phase)) return true;  // a stray move: nothing is down
            // Began must be seen for one frame with the press position and no motion.
            if (touch->phase == TouchPhase::Began) return false;
            // Adds up over the frame: moves from x = 10 to 15 and on to 22 give a delta of 12.
            touch->deltaPosition += event.position - touch->position;
            touch->position = event.position;
            touch->phase = TouchPhase::Moved;
            return true;
        case PointerKind::Up:
        case PointerKind::Cancel:
            if (!touch || IsOver(touch->phase)) return true;
            if (touch->phase == TouchPhase::Began) return false;
            if (event.kind == PointerKind::Up) {
                touch->deltaPosition += event.position - touch->position;
                touch->position = event.position;
                touch->phase = TouchPhase::Ended;
            } else {
                touch->phase = TouchPhase::Canceled;
            }
            return true;
    }
    return true;
}

void InputSystem::ApplyPointers() {
    // Events are applied in arrival order; once one finger's event has to wait, every later event
    // of that finger waits with it so the order per finger is kept. The two lists trade places
    // and keep their storage, since a finger on the screen sends events every frame.
    _deferred.clear();
    _blocked.clear();
    for (const PointerEvent& event : _pending) {
        const bool isBlocked = std::find(_blocked.begin(), _blocked.end(), event.fingerId) != _blocked.end();
        if (isBlocked || !ApplyPointer(event)) {
            _deferred.push_back(event);
            if (!isBlocked) _blocked.push_back(event.fingerId);
        }
    }
    // The waiting events become the new queue in arrival order, ahead of anything that comes next
    // frame.
    _pending.swap(_deferred);
}

// Takes the current sizes as the baseline, so just later changes are written as screen events. The
// pointer is kept, not owned: the recorder must outlive its use here, and null stops the
// recording.
void InputSystem::Record(InputRecorder* recorder) {
    _recorder = recorder;
    _recordedWindowSize = _windowSize;
    _recordedDrawableSize = _drawableSize;
}

void InputSystem::Replay(InputRecording recording) {
    const InputRecording::Header& header = recording.header;
    // header still refers to the parameter after this move. The sizes read below are plain values
    // and survive it; the chunk and the event list must not be read through it.
    _replay = std::move(recording);
    _replayNext = 0;
    _windowSize = {std::max(header.windowSize.x, 1), std::max(header.windowSize.y, 1)};
    if (header.drawableSize != _drawableSize) {
        _drawableSize = {std::max(header.drawableSize.x, 1), std::max(header.drawableSize.y, 1)};
        _screenSizeChanged.Publish(_drawableSize);
    }
}

int InputSystem::ReplayEventsLeft() const {
    return _replay ? static_cast<int>(_replay->events.size() - _replayNext) : 0;
}

// Replaces this frame's live and scripted input with the recording's. Pointer events before
// firstNewPointer stay, as they were carried over and still wait to be applied. With events on
// frames 3, 5, 5 and 8 and the first already taken, frame 5 takes both fives and stops at 8.
void InputSystem::TakeRecordedFrame(size_t firstNewPointer) {
    _pending.resize(firstNewPointer);
    _pendingKeys.clear();
    _scrollDelta = Vector2::Zero();
    const int64_t frame = Time::FrameCount();
    const std::vector<RecordedEvent>& events = _replay->events;
    // Events of frames already past (a recording that starts late) are applied now, in order.
    for (; _replayNext < events.size() && events[_replayNext].frame <= frame; ++_replayNext) {
        const RecordedEvent& e = events[_replayNext];
        switch (e.kind) {
            case RecordedEvent::Kind::PointerDown:
            case RecordedEvent::Kind::PointerMove:
            case RecordedEvent::Kind::PointerUp:
            case RecordedEvent::Kind::PointerCancel: {
                // The cast works because both enums number down, move, up and cancel from 0 to 3;
                // reordering one would change what replayed events mean.
                const auto kind = static_cast<PointerKind>(static_cast<int>(e.kind));
                _pending.push_back({kind, e.fingerId, e.position, e.source});
                break;
            }
            case RecordedEvent::Kind::KeyDown:
            case RecordedEvent::Kind::KeyUp:
                _pendingKeys.push_back({e.key, e.kind == RecordedEvent::Kind::KeyDown});
                break;
            case RecordedEvent::Kind::Scroll:
                _scrollDelta += e.scroll;
                break;
            case RecordedEvent::Kind::Screen:
                SetWindowMetrics(e.windowSize, e.drawableSize);
                break;
        }
    }
}

// Writes what arrived this frame before it is applied, under the frame of arrival, even if a
// pointer event then waits. A replay puts it through the same queues, so the waiting comes out the
// same.
void InputSystem::WriteRecordedFrame(size_t firstNewPointer) {
    RecordedEvent base;
    base.frame = Time::FrameCount();
    if (_windowSize != _recordedWindowSize || _drawableSize != _recordedDrawableSize) {
        RecordedEvent screen = base;
        screen.kind = RecordedEvent::Kind::Screen;
        screen.windowSize = _recordedWindowSize = _windowSize;
        screen.drawableSize = _recordedDrawableSize = _drawableSize;
        _recorder->Write(screen);
    }
    for (size_t i = firstNewPointer; i < _pending.size(); ++i) {
        const PointerEvent& p = _pending[i];
        RecordedEvent event = base;
        event.kind = static_cast<RecordedEvent::Kind>(static_cast<int>(p.kind));
        event.fingerId = p.fingerId;
        event.position = p.position;
        event.source = p.source;
        _recorder->Write(event);
    }
    for (const KeyEvent& k : _pendingKeys) {
        RecordedEvent event = base;
        event.kind = k.down ? RecordedEvent::Kind::KeyDown : RecordedEvent::Kind::KeyUp;
        event.key = k.key;
        _recorder->Write(event);
    }
    if (_scrollDelta != Vector2::Zero()) {
        RecordedEvent event = base;
        event.kind = RecordedEvent::Kind::Scroll;
        event.scroll = _scrollDelta;
        _recorder->Write(event);
    }
}

void InputSystem::PlatformEvents() {
    BeginFrame();
    // Events carried over from the last frame were recorded (or replayed) when they arrived.
    const size_t firstNewPointer = _carriedPointers;
    if (_pumping) {
        SDL_Event event;
        while (SDL_PollEvent(&event) != 0)
            HandleEvent(event);
    }
    // Moves the gathered scroll into this frame and empties the sum, so a wheel turn counts once.
    _scrollDelta = _pendingScroll;
    _pendingScroll = Vector2::Zero();

    // Scripted events join the queues before the replay and recording step, so they are recorded
    // like live ones and dropped in a replay. They bring their own finger ids.
    _scripted.TakeDue(Time::FrameCount(), _dueScripted);
    for (const ScriptedInput::Event& e : _dueScripted) {
        using Kind = ScriptedInput::EventKind;
        if (e.kind == Kind::KeyDown || e.kind == Kind::KeyUp) {
            _pendingKeys.push_back({e.key, e.kind == Kind::KeyDown});
            continue;
        }
        const PointerKind kind = e.kind == Kind::PointerDown   ? PointerKind::Down
                                 : e.kind == Kind::PointerMove ? PointerKind::Move
                                 : e.kind == Kind::PointerUp   ? PointerKind::Up
                                                               : PointerKind::Cancel;
        _pending.push_back({kind, e.fingerId, e.position, TouchSource::Scripted});
    }

    if (_replay) {
        TakeRecordedFrame(firstNewPointer);
    } else if (_recorder) {
        WriteRecordedFrame(firstNewPointer);
    }

    for (const KeyEvent& k : _pendingKeys) {
        const size_t i = Index(k.key);
        // A press and release in one frame set both _down and _up and leave _held false, so a
        // quick tap is not lost. A press while held, or a release while up, changes nothing.
        if (k.down) {
            if (!_held[i]) _down[i] = true;
            _held[i] = true;
        } else {
            if (_held[i]) _up[i] = true;
            _held[i] = false;
        }
    }
    _pendingKeys.clear();
    ApplyPointers();
    // What is still queued was deferred; events added behind it before the next call count as new.
    _carriedPointers = _pending.size();
}

}  // namespace eng
