/*
 * Turns seconds and stored progress into label text. BindProgressLabel sends progress values
 * through the chosen formatter for as long as the caller's subscription group keeps the
 * subscription.
 */
#include "game/ui/LevelLabels.h"

#include <cstdio>

#include "engine/ui/Text.h"
#include "game/core/GameModel.h"

namespace game {

std::string FormatPlayTime(int seconds) {
    if (seconds < 0) seconds = 0;
    // Room for the longest result: the largest 32-bit int gives 35791394:07, 11 characters plus
    // the terminator.
    char text[24];
    std::snprintf(text, sizeof text, "%d:%02d", seconds / 60, seconds % 60);
    return text;
}

std::string FormatLevel(int progress) {
    return std::to_string(progress + 1);
}

std::string FormatLevelTitle(int progress) {
    return "LEVEL " + FormatLevel(progress);
}

void BindProgressLabel(const eng::Ref<eng::Text>& label, eng::SubscriptionGroup& subscriptions,
                       std::string (*format)(int progress)) {
    GameModel* model = GameModel::Instance();
    // An unset label or a missing model binds nothing, and nothing retries later.
    if (!label || !model) return;
    model->GetIntParam(GameParams::GameProgress)
        .Subscribe([label, format](const int& progress) {
            if (eng::Text* text = label.Get()) text->SetText(format(progress));
        })
        .AddTo(subscriptions);
}

}  // namespace game
