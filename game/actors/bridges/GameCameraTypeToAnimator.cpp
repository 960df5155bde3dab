/*
 * Forwards the game model's camera type, already an integer, to the animator; without a model at
 * creation nothing is subscribed.
 */
#include "game/actors/bridges/GameCameraTypeToAnimator.h"

#include "game/core/GameModel.h"

namespace game {

void GameCameraTypeToAnimator::OnCreate() {
    ParamsToAnimatorBase::OnCreate();
    if (GameModel* model = GameModel::Instance()) {
        model->GetIntParam(GameParams::GameCameraType)
            .Subscribe([this](const int& type) { SetInteger(_keyName, type); })
            .AddTo(_compositeDisposable);
    }
}

}  // namespace game
