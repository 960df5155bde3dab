/*
 * Reads the skin index from the model at each request and, once created, rents a fresh body for
 * each value the skin setting emits.
 */
#include "game/actors/visual/PlayerVisualController.h"

#include "game/core/GameModel.h"

namespace game {

int PlayerVisualController::GetVisualIndex() const {
    GameModel* model = GameModel::Instance();
    // Without a model the index falls back to 0.
    return model ? model->GetIntParam(GameParams::CurrentPlayerSkinType).Value() : 0;
}

void PlayerVisualController::OnCreate() {
    ActorVisualControllerBase::OnCreate();
    if (GameModel* model = GameModel::Instance()) {
        model->GetIntParam(GameParams::CurrentPlayerSkinType)
            .Subscribe([this](const int&) { CreateVisualFromPool(); })
            .AddTo(_compositeDisposable);
    }
}

}  // namespace game
