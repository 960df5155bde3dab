/*
 * Ties one boolean setting of the game model to an animator flag. Which setting to follow is read
 * once in OnCreate, so a later change of _boolParam does not move the subscription.
 */
#include "game/actors/bridges/GameModelBoolParamToAnimator.h"

#include "engine/core/Fields.h"
#include "game/core/GameModel.h"

namespace game {

void GameModelBoolParamToAnimator::OnCreate() {
    ParamsToAnimatorBase::OnCreate();
    if (GameModel* model = GameModel::Instance()) {
        model->GetBoolParam(_boolParam)
            .Subscribe([this](const bool& value) { SetBool(_keyName, value); })
            .AddTo(_compositeDisposable);
    }
}

void GameModelBoolParamToAnimator::Reflect(eng::Fields& f) {
    ParamsToAnimatorBase::Reflect(f);
    f("_boolParam", _boolParam);
}

}  // namespace game
