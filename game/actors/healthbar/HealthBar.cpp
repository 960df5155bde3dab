/*
 * Listens to one actor's health changes and turns each current and maximum pair into label text, a
 * slider value and a gradient colour. Linking replaces the earlier subscription and draws once
 * directly. Unlinking, going back to the pool and destruction each drop the subscription, so an
 * idle bar does not react to an actor it no longer shows.
 */
#include "game/actors/healthbar/HealthBar.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/math/Vector2Int.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/actors/Actor.h"

namespace game {

void HealthBar::Init(Actor* actor, HealthBarDisplayTypes healthDisplayType) {
    _compositeDisposable.Clear();
    _actor.Reset(actor);
    _healthDisplayType = healthDisplayType;
    if (eng::Text* label = _healthLabel.Get(); label && healthDisplayType != HealthBarDisplayTypes::Hide)
        label->GameObject().SetActive(true);
    if (!actor) return;
    actor->OnHealthPointsChangeAsObservable()
        .Subscribe([this](const eng::Vector2Int& health) { Draw(health.x, health.y); })
        .AddTo(_compositeDisposable);
    // Shows the present health without waiting for the next change.
    Draw(actor->HealthPoints().Value(), actor->MaxHealthPoints());
}

void HealthBar::UnLink() {
    _compositeDisposable.Clear();
    _actor.Reset();
}

void HealthBar::Draw(int h, int m) {
    if (eng::Text* label = _healthLabel.Get()) {
        switch (_healthDisplayType) {
            case HealthBarDisplayTypes::BarWithHealth:
                label->SetEnabled(true);
                label->SetText(std::to_string(h));
                break;
            case HealthBarDisplayTypes::BarWithFullHealth:
                label->SetEnabled(true);
                label->SetText(std::to_string(h) + "/" + std::to_string(m));
                break;
            case HealthBarDisplayTypes::OnlyBar:
                label->SetEnabled(false);
                break;
            case HealthBarDisplayTypes::Hide:
                break;
        }
    }
    const float ratio = static_cast<float>(h) / static_cast<float>(m);
    // Only 0 of 0 gives NaN, which clamp would let through; the slider and colour then keep their
    // last values. Positive health over a maximum of 0 is infinite and draws as full.
    if (std::isnan(ratio)) return;
    // Health 150 of 100 gives 1.5 and draws as 1; -5 of 100 draws as 0.
    const float f = std::clamp(ratio, 0.0f, 1.0f);
    if (eng::Image* fill = _barImage.Get()) fill->SetColor(_gradient.Evaluate(f));
    if (eng::Slider* slider = _slider.Get()) slider->SetValue(f);
}

void HealthBar::OnReturnToPool() {
    UnLink();
    PoolableObject::OnReturnToPool();
}

void HealthBar::OnDestroy() {
    _compositeDisposable.Clear();
}

void HealthBar::Reflect(eng::Fields& f) {
    f("_healthLabel", _healthLabel);
    f("_slider", _slider);
    f("_gradient", _gradient);
    f("_barImage", _barImage);
}

}  // namespace game
