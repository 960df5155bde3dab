/*
 * Plays the game with random input. After an update, once the previous action is over, AfterUpdate
 * has Choose draw an action by weight and Do queue its touches or keys as scripted input for the
 * coming frames. _busyUntil holds the next choice back until a longer action has played out, and
 * _counts keeps the tally that Summary prints. Most actions are blind, but Progress reads the game
 * state and sends the input that moves the session on.
 */
#include "game/debug/Monkey.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"
#include "game/core/GameManager.h"
#include "game/input/AutoplayBot.h"
#include "game/input/FinishStroke.h"

namespace game {
namespace {

// How often each action is picked, out of the sum.
constexpr std::array<int, static_cast<size_t>(Monkey::Action::Count)> kWeights{
    30,  // TapControl
    6,   // DragControl
    14,  // TapAnywhere
    12,  // DragAnywhere
    6,   // Hold
    4,   // SecondFinger
    3,   // CancelTouch
    3,   // Back
    3,   // DebugMenu
    1,   // Screenshot
    40,  // Progress
    20,  // Wait
};

}  // namespace

void Monkey::Configure(const Settings& settings) {
    _settings = settings;
    _settings.fingerId = std::max(_settings.fingerId, 0);
    // Written as a negated test so that NaN is replaced too, not just zero and negative values.
    if (!(_settings.fingerSpacing > 0)) _settings.fingerSpacing = 0.2f;
    _settings.maxWaitFrames = std::max(_settings.maxWaitFrames, 1);
    // Its own stream, so the game's generator sees the same draws with or without the monkey.
    _random.seed(settings.seed ^ 0x6d6f6e6bu);
    // Configuring again starts over: the wait of an earlier action is dropped and the tallies
    // return to zero.
    _busyUntil = 0;
    _counts.fill(0);
}

const char* Monkey::Name(Action action) {
    // There is no default label, so a compiler can warn about an action without a name. Count and
    // values outside the enum end at the question mark.
    switch (action) {
        case Action::TapControl:
            return "tap_control";
        case Action::DragControl:
            return "drag_control";
        case Action::TapAnywhere:
            return "tap";
        case Action::DragAnywhere:
            return "drag";
        case Action::Hold:
            return "hold";
        case Action::SecondFinger:
            return "second_finger";
        case Action::CancelTouch:
            return "cancel";
        case Action::Back:
            return "back";
        case Action::DebugMenu:
            return "debug_menu";
        case Action::Screenshot:
            return "screenshot";
        case Action::Progress:
            return "progress";
        case Action::Wait:
            return "wait";
        case Action::Count:
            break;
    }
    return "?";
}

std::string Monkey::Summary() const {
    std::string text;
    for (size_t i = 0; i < _counts.size(); ++i) {
        if (!text.empty()) text += ", ";
        text += std::string(Name(static_cast<Action>(i))) + " " + std::to_string(_counts[i]);
    }
    return text;
}

float Monkey::Uniform() {
    // With a 32-bit draw this keeps the top 24 bits, as many as a float holds exactly, and divides
    // by 2^24. The result is at least 0 and stays below 1.
    return static_cast<float>(_random() >> 8) * (1.0f / 16777216.0f);
}

// Both ends are included: Range(3, 30) has a span of 28 and gives 3 to 30. An empty or reversed
// range returns first without using up a draw.
int Monkey::Range(int first, int last) {
    if (last <= first) return first;
    const auto span = static_cast<uint32_t>(last - first) + 1u;
    return first + static_cast<int>(_random() % span);
}

void Monkey::AfterUpdate() {
    if (eng::Time::FrameCount() < _busyUntil) return;
    eng::InputSystem* input = eng::Input::System();
    // The frame count alone is not enough: events still queued would mix with those of a new
    // action.
    if (!input || input->Scripted().PendingCount() > 0) return;
    const Action action = Choose();
    Do(action);
    // Counts the choice, not its effect, so a Progress that found nothing to do is tallied too.
    ++_counts[static_cast<size_t>(action)];
}

Monkey::Action Monkey::Choose() {
    int total = 0;
    for (const int weight : kWeights)
        total += weight;
    // The weights add up to 142, so pick is 0..141. Each weight is taken off until pick falls
    // inside one: 40 becomes 10, then 4, which is below 14 and selects TapAnywhere. The weights
    // must stand in the order of Action, because the index is cast to it.
    int pick = Range(0, total - 1);
    for (size_t i = 0; i < kWeights.size(); ++i) {
        if (pick < kWeights[i]) return static_cast<Action>(i);
        pick -= kWeights[i];
    }
    return Action::Wait;
}

void Monkey::Do(Action action) {
    eng::ScriptedInput& scripted = eng::Input::System()->Scripted();
    const int64_t next = eng::Time::FrameCount() + 1;
    const int finger = _settings.fingerId;
    // The wait for short actions; the longer cases below replace it.
    _busyUntil = next + 1;
    switch (action) {
        case Action::TapControl:
        case Action::DragControl: {
            const std::vector<eng::Rect> controls = ShownControls();
            // With no control on screen both actions become a tap anywhere, though they are
            // tallied under their own names.
            if (controls.empty()) {
                scripted.Tap(finger, AnyPoint(), next);
                break;
            }
            const eng::Rect& control =
                controls[static_cast<size_t>(Range(0, static_cast<int>(controls.size()) - 1))];
            if (action == Action::TapControl) {
                scripted.Tap(finger, PointIn(control), next);
            } else {
                const int count = Range(3, 30);
                const std::vector<eng::Vector2> stroke = Wander(PointIn(control), count);
                scripted.Drag(finger, stroke, next);
                // Allows a frame for each point and one more: at frame 100 next is 101, and a
                // stroke of 30 points lasts until 132.
                _busyUntil = next + static_cast<int64_t>(stroke.size()) + 1;
            }
            break;
        }
        case Action::TapAnywhere:
            scripted.Tap(finger, AnyPoint(), next);
            break;
        case Action::DragAnywhere: {
            const int count = Range(2, 90);
            const std::vector<eng::Vector2> stroke = Wander(AnyPoint(), count);
            scripted.Drag(finger, stroke, next);
            _busyUntil = next + static_cast<int64_t>(stroke.size()) + 1;
            break;
        }
        case Action::Hold: {
            const int frames = Range(5, 120);
            eng::Vector2 at = AnyPoint();
            scripted.PointerDown(finger, at, next);
            // The moves stay strictly between the press and the lift, with gaps of 1 to 15 frames
            // drawn anew each time.
            for (int k = 1; k < frames; k += Range(1, 15)) {
                // Drawn in its own statement because C++ leaves the order of two calls in one
                // argument list open, which would let x and y swap their draws.
                const float dy = Uniform() * 6 - 3;
                at += eng::Vector2(Uniform() * 6 - 3, dy);
                scripted.PointerMove(finger, at, next + k);
            }
            scripted.PointerUp(finger, at, next + frames);
            _busyUntil = next + frames + 1;
            break;
        }
        case Action::SecondFinger: {
            const int count = Range(6, 40);
            const std::vector<eng::Vector2> stroke = Wander(AnyPoint(), count);
            scripted.Drag(finger, stroke, next);
            // The stroke has at least 6 points, so the delay range is never empty and the tap
            // begins after the first finger is down and before its stroke ends.
            scripted.Tap(finger + 1, AnyPoint(), next + Range(1, static_cast<int>(stroke.size()) - 1));
            _busyUntil = next + static_cast<int64_t>(stroke.size()) + 1;
            break;
        }
        case Action::CancelTouch: {
            const int frames = Range(1, 30);
            scripted.PointerDown(finger, AnyPoint(), next);
            scripted.PointerCancel(finger, next + frames);
            _busyUntil = next + frames + 1;
            break;
        }
        case Action::Back:
            scripted.KeyPress(eng::Key::Escape, next);
            break;
        case Action::DebugMenu:
            scripted.KeyPress(eng::Key::F1, next);
            break;
        case Action::Screenshot:
            scripted.KeyPress(eng::Key::F12, next);
            break;
        case Action::Progress:
            // Progress extends _busyUntil itself when it drags; after a tap, or when it does
            // nothing, the short wait set above stands.
            Progress();
            break;
        case Action::Wait:
            // Nothing is queued here, so _busyUntil alone holds back the next choice.
            _busyUntil = next + Range(1, _settings.maxWaitFrames);
            break;
        case Action::Count:
            break;
    }
}

// Returns whether any input was queued. The menu and the result screen need a tap on a named
// button, the draw state needs a stroke, and other states are left alone.
bool Monkey::Progress() {
    eng::Engine* engine = eng::Engine::Current();
    const GameManager* manager = engine ? engine->ActiveScene().FindObjectOfType<GameManager>() : nullptr;
    if (!manager) return false;
    const AutoplayBot::Settings bot;  // the bot's names for the controls it presses
    switch (manager->GameState().Value()) {
        case GameStates::MainMenu:
            return TapNamed({bot.startButton});
        case GameStates::LevelResult:
            return TapNamed(bot.continueButtons);
        case GameStates::Draw:
            break;
        default:
            return false;
    }
    const FinishStroke::Stroke stroke = FinishStroke::FromSoldier(*manager, _settings.fingerSpacing);
    // A single point has no direction to drag in, so nothing is queued.
    if (stroke.points.size() < 2) return false;
    const int64_t next = eng::Time::FrameCount() + 1;
    eng::Input::System()->Scripted().Drag(_settings.fingerId, stroke.points, next);
    _busyUntil = next + static_cast<int64_t>(stroke.points.size()) + 1;
    return true;
}

bool Monkey::TapNamed(const std::vector<std::string>& names) {
    eng::Engine* engine = eng::Engine::Current();
    if (!engine) return false;
    for (eng::Selectable* control : engine->ActiveScene().FindObjectsOfType<eng::Selectable>()) {
        if (!control->IsActiveAndEnabled() || !control->IsInteractable()) continue;
        // The first usable control bearing one of the names is tapped; the order of names gives no
        // priority.
        if (std::find(names.begin(), names.end(), control->GameObject().Name()) == names.end()) continue;
        const eng::Rect rect = eng::RectTransform::Of(control->GameObject()).ScreenRect();
        eng::Input::System()->Scripted().Tap(_settings.fingerId, PointIn(rect), eng::Time::FrameCount() + 1);
        return true;
    }
    return false;
}

std::vector<eng::Rect> Monkey::ShownControls() const {
    std::vector<eng::Rect> rects;
    eng::Engine* engine = eng::Engine::Current();
    if (!engine) return rects;
    const eng::Scene& scene = engine->ActiveScene();
    for (eng::Selectable* control : scene.FindObjectsOfType<eng::Selectable>()) {
        if (control->IsActiveAndEnabled() && control->IsInteractable())
            rects.push_back(eng::RectTransform::Of(control->GameObject()).ScreenRect());
    }
    // Scroll views are gathered as well so that drags can land on them. Their rectangles may
    // overlap those of controls inside.
    for (eng::ScrollRect* view : scene.FindObjectsOfType<eng::ScrollRect>()) {
        if (view->IsActiveAndEnabled())
            rects.push_back(eng::RectTransform::Of(view->GameObject()).ScreenRect());
    }
    return rects;
}

eng::Vector2 Monkey::AnyPoint() {
    const eng::Vector2Int screen = eng::Input::ScreenSize();
    // Braces evaluate left to right, so x is drawn before y whatever the compiler.
    return {Uniform() * static_cast<float>(screen.x), Uniform() * static_cast<float>(screen.y)};
}

eng::Vector2 Monkey::PointIn(const eng::Rect& rect) {
    // The offset starts at the minimum corner, so a negative width or height is made positive
    // first.
    return {rect.XMin() + Uniform() * std::fabs(rect.width),
            rect.YMin() + Uniform() * std::fabs(rect.height)};
}

// Returns count points including start, and one point even for a count below 1. Points are not
// held to the screen, so a stroke can run off its edge.
std::vector<eng::Vector2> Monkey::Wander(eng::Vector2 start, int count) {
    std::vector<eng::Vector2> points{start};
    // A heading that turns a little each step, at a finger's pace: up to 40 pixels a frame.
    float heading = Uniform() * 6.2831853f;
    const float speed = 2 + Uniform() * 38;
    for (int i = 1; i < count; ++i) {
        // Turns by at most 0.4 radians either way, about 23 degrees, so the path bends instead of
        // jumping about.
        heading += (Uniform() - 0.5f) * 0.8f;
        start += eng::Vector2(std::cos(heading), std::sin(heading)) * speed;
        points.push_back(start);
    }
    return points;
}

}  // namespace game
