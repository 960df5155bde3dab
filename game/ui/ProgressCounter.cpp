/*
 * Writes one progress number into two text labels each time the game manager's current chunk is
 * published.
 */
#include "game/ui/ProgressCounter.h"

#include "engine/ui/Text.h"
#include "game/core/GameManager.h"
#include "game/core/GameModel.h"
#include "game/world/Chunk.h"

namespace game {

void ProgressCounter::Reflect(eng::Fields& f) {
    f("_label", _label);
    f("_labelPro", _labelPro);
    f("_zeroBased", _zeroBased);
    f("_prefix", _prefix);
}

void ProgressCounter::OnStart() {
    GameManager* manager = GameManager::Instance();
    if (!manager) return;
    manager->CurrentChunk()
        .Subscribe([this](const eng::Ref<Chunk>& chunk) {
            if (const Chunk* c = chunk.Get()) {
                Show(c->ProgressNum);
            } else if (GameModel* model = GameModel::Instance()) {
                // The stored parameter is read once per publish; no subscription follows it.
                Show(model->GetIntParam(GameParams::GameProgress).Value());
            }
        })
        .AddTo(Subscriptions());
}

void ProgressCounter::Show(int progress) {
    // With the prefix "LEVEL " and progress 0 this gives "LEVEL 1", or "LEVEL 0" when _zeroBased
    // is set; both labels get the same text.
    const std::string text = _prefix + GetTextString(_zeroBased ? progress : progress + 1);
    if (eng::Text* label = _label.Get()) label->SetText(text);
    if (eng::Text* label = _labelPro.Get()) label->SetText(text);
}

}  // namespace game
