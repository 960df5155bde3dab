/*
 * Keeps a label in step with one currency amount. OnCreate picks the model parameter for the
 * configured currency and subscribes to it, and the values received go through Show to the label
 * and, if so configured, to the visual root's visibility.
 */
#include "game/ui/CurrencyCounter.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"
#include "game/core/GameModel.h"

namespace game {

void CurrencyCounter::Reflect(eng::Fields& f) {
    f("_currencyType", _currencyType);
    f("_hideOnZero", _hideOnZero);
    f("_counterLabel", _counterLabel);
    f("_visualRoot", _visualRoot);
    f("_targetRect", _targetRect);
}

void CurrencyCounter::OnCreate() {
    GameModel* model = GameModel::Instance();
    // There is no later attempt: without a model at creation the counter never subscribes.
    if (!model) return;
    GameParams param;
    if (_currencyType == CurrencyType::Soft) {
        param = GameParams::SoftCount;
    } else if (_currencyType == CurrencyType::Key) {
        param = GameParams::KeysCount;
    } else {
        return;
    }
    model->GetIntParam(param).Subscribe([this](const int& value) { Show(value); }).AddTo(Subscriptions());
}

void CurrencyCounter::Show(int value) {
    // With the option on, each new value overrides an earlier SetIsEnabled call; with it off,
    // visibility is left to the callers.
    if (_hideOnZero) SetIsEnabled(value != 0);
    if (eng::Text* label = _counterLabel.Get()) label->SetText(std::to_string(value));
}

bool CurrencyCounter::IsEnabled() const {
    const eng::GameObject* root = _visualRoot.Get();
    // Without a root there is nothing to hide, so the counter counts as enabled.
    return root ? root->ActiveSelf() : true;
}

void CurrencyCounter::SetIsEnabled(bool enabled) {
    if (eng::GameObject* root = _visualRoot.Get()) root->SetActive(enabled);
}

eng::Vector3 CurrencyCounter::GetWorldPos() const {
    const eng::GameObject* target = _targetRect.Get();
    return target ? target->Transform().Position() : Transform().Position();
}

bool CurrencyCounter::IsVisible() const {
    return GameObject().ActiveInHierarchy();
}

}  // namespace game
