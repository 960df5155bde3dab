/*
 * Subscribes to the game manager's time scale on creation and writes each value received to
 * whichever labels are set; the subscription group is cleared on destruction, because the callback
 * captures this.
 */
#include "game/ui/TimeScaleLabel.h"

#include "engine/core/Fields.h"
#include "engine/math/Mathf.h"
#include "engine/ui/Text.h"
#include "game/core/GameManager.h"

namespace game {

void TimeScaleLabel::Reflect(eng::Fields& f) {
    f("_label", _label);
    f("_textLabel", _textLabel);
}

void TimeScaleLabel::OnCreate() {
    GameManager* manager = GameManager::Instance();
    if (!manager) return;
    manager->GameTimeScale()
        .Subscribe([this](const float& timeScale) {
            const std::string text = eng::Mathf::Format1(timeScale);
            if (eng::Text* label = _label.Get()) label->SetText(text);
            if (eng::Text* label = _textLabel.Get()) label->SetText(text);
        })
        .AddTo(_compositeDisposable);
}

}  // namespace game
