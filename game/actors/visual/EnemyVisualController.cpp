/*
 * Ties the enemy's body to the stored skin parameter: each value the subscription delivers
 * exchanges the body, and GetVisualIndex reads the same parameter during that exchange.
 */
#include "game/actors/visual/EnemyVisualController.h"

#include "game/core/GameModel.h"

namespace game {

int EnemyVisualController::GetVisualIndex() const {
    GameModel* model = GameModel::Instance();
    return model ? model->GetIntParam(GameParams::CurrentEnemiesSkinType).Value() : 0;
}

void EnemyVisualController::OnStart() {
    if (GameModel* model = GameModel::Instance()) {
        model->GetIntParam(GameParams::CurrentEnemiesSkinType)
            .Subscribe([this](const int&) { CreateVisualFromPool(); })
            .AddTo(_compositeDisposable);
    }
}

}  // namespace game
