#include "game/ui/LevelLabels.h"

#include <cstdio>

#include "engine/ui/Text.h"
#include "game/core/GameModel.h"

namespace game {

std::string FormatProgress(int world, int level, int stage) {
    return std::to_string(world) + "-" + std::to_string(level) + "-" + std::to_string(stage);
}

std::string FormatPlayTime(int seconds) {
    if (seconds < 0) seconds = 0;
    char text[24];
    std::snprintf(text, sizeof text, "%d:%02d", seconds / 60, seconds % 60);
    return text;
}

void BindProgressLabel(const eng::Ref<eng::Text>& label, eng::SubscriptionGroup& subscriptions) {
    GameModel* model = GameModel::Instance();
    if (!label || !model) return;
    auto refresh = [label, model] {
        if (eng::Text* text = label.Get()) {
            text->SetText(FormatProgress(model->GetIntParam(GameParams::CurrentWorldNum).Value(),
                                         model->GetIntParam(GameParams::CurrentLevelNum).Value(),
                                         model->GetIntParam(GameParams::CurrentStageNum).Value()));
        }
    };
    for (GameParams param :
         {GameParams::CurrentWorldNum, GameParams::CurrentLevelNum, GameParams::CurrentStageNum}) {
        model->GetIntParam(param).Subscribe([refresh](const int&) { refresh(); }).AddTo(subscriptions);
    }
}

}  // namespace game
