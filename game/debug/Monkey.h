// A monkey at the screen: every few frames it does something a careless
// player could — taps a control the UI shows, taps or drags anywhere, holds a
// finger down, puts a second finger on, cancels a touch, presses back, the
// debug menu or screenshot key — and now and then does what the bot would
// (start in the menu, the stroke to the finish in Draw, continue on the result
// screen), so that its runs reach play, the level end and the next level. It
// plays through the scripted input source like the bot, so a recording of its
// run replays without it. Its choices come from its own generator, seeded by
// the run's seed, and never draw on the game's.
#pragma once

#include <array>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "engine/core/EngineSystem.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"

namespace game {

class Monkey final : public eng::EngineSystem {
public:
    enum class Action {
        TapControl,   ///< A tap in a shown, interactable control.
        DragControl,  ///< A drag starting in a shown control (sliders, scroll views).
        TapAnywhere,
        DragAnywhere,  ///< A wandering stroke anywhere on the screen.
        Hold,          ///< A finger held still, or nearly, for up to two seconds.
        SecondFinger,  ///< A tap of another finger while the first is busy.
        CancelTouch,   ///< A press the platform takes away (the app sent to the background).
        Back,          ///< Escape, the back button.
        DebugMenu,     ///< F1.
        Screenshot,    ///< F12.
        Progress,      ///< Start, the stroke to the finish or continue, as the state asks.
        Wait,          ///< Nothing for a while.
        Count,
    };

    struct Settings {
        uint32_t seed = 0;           ///< Seeds the monkey's own generator.
        int fingerId = 0;            ///< The main finger; SecondFinger uses the next id. [Limit: >= 0]
        float fingerSpacing = 0.2f;  ///< Ground between stroke points when drawing to the finish. [Units: m]
        int maxWaitFrames = 40;      ///< Longest Wait. [Limit: >= 1]
    };

    void Configure(const Settings& settings);
    /// Actions started so far, by kind.
    int Count(Action action) const { return _counts[static_cast<size_t>(action)]; }
    /// One line of how many of each action were done.
    std::string Summary() const;
    static const char* Name(Action action);

    void AfterUpdate() override;

private:
    Action Choose();
    void Do(Action action);
    /// Screen rects of every shown, interactable control (buttons, toggles, sliders, scroll views).
    std::vector<eng::Rect> ShownControls() const;
    eng::Vector2 AnyPoint();
    eng::Vector2 PointIn(const eng::Rect& rect);
    /// A wandering line of count points from start.
    std::vector<eng::Vector2> Wander(eng::Vector2 start, int count);
    /// Queues the state's move on; false when the state has none or its control is not shown.
    bool Progress();
    /// Taps the first shown, interactable control of one of these names.
    bool TapNamed(const std::vector<std::string>& names);

    float Uniform();                 ///< [0, 1)
    int Range(int first, int last);  ///< [first, last]

    Settings _settings;
    std::mt19937 _random{0};
    int64_t _busyUntil = 0;  ///< Frame before which the monkey starts nothing new.
    std::array<int, static_cast<size_t>(Action::Count)> _counts{};
};

}  // namespace game
