// Tells the player on the draw screen why a stroke did not send the soldier
// off, in a short friendly line: the line did not start on the soldier, it
// stopped before the finish, or the finger went where he cannot get. The line
// shows for a moment on unscaled time (drawing freezes the game clock) and
// goes when a new stroke begins.
#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/rx/Subscription.h"

namespace eng {
class Text;
}

namespace game {

class SplineDrawInput;

class StrokeFeedback final : public eng::Component {
public:
    /// The text shown now; empty while hidden.
    const std::string& Shown() const { return _shown; }

    void OnCreate() override;
    void Update() override;
    void Reflect(eng::Fields& f) override;

private:
    void Show(const std::string& text);
    void Hide();

    eng::Ref<SplineDrawInput> _input;  ///< Absent: the scene's drawing input.
    eng::Ref<eng::GameObject> _root;   ///< Shown with the message.
    eng::Ref<eng::Text> _label;
    float _showSeconds = 2.5f;  ///< How long a message stays. [Limit: > 0] [Units: unscaled s]
    std::string _notAtSoldierText = "Start your line on the soldier";
    std::string _shortOfFinishText = "Keep going, all the way to the finish!";
    std::string _blockedText = "He can't get there. Go around!";

    std::string _shown;
    // A deadline read every frame rather than a timer per message: a finger that keeps crossing
    // ground he cannot reach shows the warning again and again, and drawing allocates nothing.
    double _hideAt = -1;  ///< Unscaled time at which the message goes; < 0 while hidden. [Units: s]
};

}  // namespace game
