/*
 * Binds the level number and its shadow to the same stored progress, so both show the same text;
 * BindProgressLabel skips an unset label.
 */
#include "game/ui/LevelStartScreen.h"

#include "engine/ui/Text.h"
#include "game/ui/LevelLabels.h"

namespace game {

void LevelStartScreen::Reflect(eng::Fields& f) {
    ScreenBase::Reflect(f);
    f("_progressLabel", _progressLabel);
    f("_progressShadowLabel", _progressShadowLabel);
}

void LevelStartScreen::OnCreate() {
    ScreenBase::OnCreate();
    BindProgressLabel(_progressLabel, Subscriptions());
    BindProgressLabel(_progressShadowLabel, Subscriptions());
}

}  // namespace game
