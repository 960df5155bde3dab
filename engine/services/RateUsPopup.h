// The rate-the-app prompt: a small card with five stars and a "Later" button. Any answer closes it;
// the answer (1..5 stars, 0 for later or when it was removed unanswered) goes to the callback once.
#pragma once

#include <array>
#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace eng {

class Button;

class RateUsPopup final : public Component {
public:
    using Answered = std::function<void(int stars)>;

    /// Builds the popup in the current scene.
    static RateUsPopup* Create(Answered onAnswered);

    /// Star button 1..5 (nullptr outside that range).
    Button* StarButton(int stars) const;
    Button* LaterButton() const { return _later.Get(); }
    /// Answers as the buttons do: 1..5 stars, 0 for later.
    void Answer(int stars);

    void OnDestroy() override;

private:
    Answered _onAnswered;
    bool _answered = false;
    std::array<Ref<Button>, 5> _stars;
    Ref<Button> _later;
};

}  // namespace eng
