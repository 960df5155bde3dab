#include "game/ui/LevelLabels.h"

#include <cstdio>

#include "engine/ui/Text.h"
#include "game/core/GameModel.h"

namespace game {

std::string FormatPlayTime(int seconds) {
    if (seconds < 0) seconds = 0;
    char text[24];
    std::snprintf(text, sizeof text, "%d:%02d", seconds / 60, seconds % 60);
    return text;
}

std::string FormatLevel(int progress) {
    return std::to_string(progress + 1);
}

void BindProgressLabel(const eng::Ref<eng::Text>& label, eng::SubscriptionGroup& subscriptions) {
    GameModel* model = GameModel::Instance();
    if (!label || !model) return;
    model->GetIntParam(GameParams::GameProgress)
        .Subscribe([label](const int& progress) {
            if (eng::Text* text = label.Get()) text->SetText(FormatLevel(progress));
        })
        .AddTo(subscriptions);
}

}  // namespace game
