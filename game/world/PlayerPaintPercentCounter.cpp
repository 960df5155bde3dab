/*
 * Chains two subscriptions: the outer one watches the manager's current player, and each change
 * makes Follow() replace the inner one, which writes that player's formatted percent to the
 * labels. Both callbacks capture this, so OnDestroy() drops both groups.
 */
#include "game/world/PlayerPaintPercentCounter.h"

#include <cmath>

#include "engine/core/Fields.h"
#include "engine/math/Mathf.h"
#include "engine/ui/Text.h"
#include "game/actors/Player.h"
#include "game/core/GameManager.h"

namespace game {

std::string PlayerPaintPercentCounter::Format(float paintPercent) {
    // Rounded to a whole percent before subtracting: 0.254 gives 100 - 25 = 75.
    const float unpainted = 100.0f - std::round(paintPercent * 100.0f);
    return eng::Mathf::Format1(unpainted) + "%";
}

void PlayerPaintPercentCounter::Show(const std::string& text) {
    if (eng::Text* label = _textLabel.Get()) label->SetText(text);
    if (eng::Text* label = _richTextLabel.Get()) label->SetText(text);
}

std::string PlayerPaintPercentCounter::Shown() const {
    if (const eng::Text* label = _textLabel.Get()) return label->GetText();
    if (const eng::Text* label = _richTextLabel.Get()) return label->GetText();
    return {};
}

void PlayerPaintPercentCounter::Follow(Actor* actor) {
    // The former actor is dropped first, or two actors would write to the same labels. With
    // nullptr the last text stays.
    _playerCompositeDisposable.Clear();
    if (!actor) return;
    actor->PaintPercent()
        .Subscribe([this](const float& percent) { Show(Format(percent)); })
        .AddTo(_playerCompositeDisposable);
}

void PlayerPaintPercentCounter::OnCreate() {
    if (GameManager* manager = GameManager::Instance()) {
        manager->CurrentPlayer()
            .Subscribe([this](eng::Ref<Player> player) { Follow(player.Get()); })
            .AddTo(_compositeDisposable);
    }
}

void PlayerPaintPercentCounter::OnDestroy() {
    _playerCompositeDisposable.Clear();
    _compositeDisposable.Clear();
}

void PlayerPaintPercentCounter::Reflect(eng::Fields& f) {
    f("_textLabel", _textLabel);
    f("_richTextLabel", _richTextLabel);
}

}  // namespace game
