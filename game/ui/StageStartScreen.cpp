/*
 * Binds the same title formatter to the level label and its shadow so their texts match, using the
 * screen's own subscriptions for both.
 */
#include "game/ui/StageStartScreen.h"

#include "engine/ui/Text.h"
#include "game/ui/LevelLabels.h"

namespace game {

void StageStartScreen::Reflect(eng::Fields& f) {
    ScreenBase::Reflect(f);
    f("_levelNumLabel", _levelNumLabel);
    f("_levelNumShadowLabel", _levelNumShadowLabel);
}

void StageStartScreen::OnCreate() {
    ScreenBase::OnCreate();
    BindProgressLabel(_levelNumLabel, Subscriptions(), FormatLevelTitle);
    BindProgressLabel(_levelNumShadowLabel, Subscriptions(), FormatLevelTitle);
}

}  // namespace game
