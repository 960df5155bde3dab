/*
 * Copies each value received from the model's tutorial flag to the root's active state; without a
 * model, the root is left as it is.
 */
#include "game/ui/TutorialUI.h"

#include "engine/core/GameObject.h"
#include "game/core/GameModel.h"

namespace game {

void TutorialUI::OnCreate() {
    GameModel* model = GameModel::Instance();
    if (!model) return;
    model->GetBoolParam(GameParams::TutorialEnabled)
        .Subscribe([this](const bool& enabled) {
            if (eng::GameObject* root = _root.Get()) root->SetActive(enabled);
        })
        .AddTo(Subscriptions());
}

}  // namespace game
