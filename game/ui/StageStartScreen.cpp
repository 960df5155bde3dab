#include "game/ui/StageStartScreen.h"

#include <string>

#include "engine/ui/Text.h"
#include "game/core/GameModel.h"

namespace game {

void StageStartScreen::Reflect(eng::Fields& f) {
    ScreenBase::Reflect(f);
    f("_levelNumLabel", _levelNumLabel);
}

void StageStartScreen::OnShow() {
    ScreenBase::OnShow();
    eng::Text* label = _levelNumLabel.Get();
    GameModel* model = GameModel::Instance();
    if (!label || !model) return;
    label->SetText(std::to_string(model->GetIntParam(GameParams::CurrentLevelNum).Value()) + "-" +
                   std::to_string(model->GetIntParam(GameParams::CurrentStageNum).Value()));
}

}  // namespace game
