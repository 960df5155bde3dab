/*
 * Shows one message at a time, driven by the drawing input's events. Show stores the text and a
 * deadline, Update hides the message once that deadline has passed, and Hide resets both. The
 * stored text also tells the stroke-start handler which message is up.
 */
#include "game/input/StrokeFeedback.h"

#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/Text.h"
#include "game/input/SplineDrawInput.h"

namespace game {

void StrokeFeedback::OnCreate() {
    // The negated test replaces NaN as well as zero and negative durations.
    if (!(_showSeconds > 0)) _showSeconds = 2.5f;
    // Hidden before subscribing, so a message raised by a subscription is not wiped again.
    Hide();
    SplineDrawInput* input = _input.Get() ? _input.Get() : SplineDrawInput::Find();
    if (!input) return;
    input->OnStrokeMissedAsObservable()
        .Subscribe([this, input](const StrokeMiss& miss) {
            // Released over ground he cannot reach: that, not the distance left, is the news.
            if (input->IsInputInvalid().Value()) {
                Show(_blockedText);
            } else {
                Show(miss == StrokeMiss::NotAtSoldier ? _notAtSoldierText : _shortOfFinishText);
            }
        })
        .AddTo(Subscriptions());
    input->IsInputInvalid()
        .Subscribe([this, input](const bool& invalid) {
            // A change of the flag outside an active stroke shows nothing.
            if (invalid && input->IsInputActive().Value()) Show(_blockedText);
        })
        .AddTo(Subscriptions());
    input->IsInputActive()
        .Subscribe([this](const bool& active) {
            // A new try: the last one's advice is old news, but a blocked finger keeps its warning.
            if (active && _shown != _blockedText) Hide();
        })
        .AddTo(Subscriptions());
}

void StrokeFeedback::Update() {
    // A negative deadline means nothing is shown. A message shown at 10 s for 2.5 s goes on the
    // first update at or after 12.5 s.
    if (_hideAt >= 0 && eng::Time::UnscaledTime() >= _hideAt) Hide();
}

void StrokeFeedback::Show(const std::string& text) {
    _shown = text;
    if (eng::Text* label = _label.Get()) label->SetText(text);
    if (eng::GameObject* root = _root.Get(); root && !root->ActiveSelf()) root->SetActive(true);
    // Showing again while visible restarts the full duration.
    _hideAt = eng::Time::UnscaledTime() + _showSeconds;
}

void StrokeFeedback::Hide() {
    _hideAt = -1;
    _shown.clear();
    if (eng::GameObject* root = _root.Get(); root && root->ActiveSelf()) root->SetActive(false);
}

void StrokeFeedback::Reflect(eng::Fields& f) {
    f("_input", _input);
    f("_root", _root);
    f("_label", _label);
    f("_showSeconds", _showSeconds);
    f("_notAtSoldierText", _notAtSoldierText);
    f("_shortOfFinishText", _shortOfFinishText);
    f("_blockedText", _blockedText);
}

}  // namespace game
