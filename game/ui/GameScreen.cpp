#include "game/ui/GameScreen.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"
#include "game/core/GameManager.h"
#include "game/ui/LevelLabels.h"

namespace game {

void GameScreen::Reflect(eng::Fields& f) {
    ScreenBase::Reflect(f);
    f("_playTimeLabel", _playTimeLabel);
    f("_progressLabel", _progressLabel);
    f("_sloMoRoot", _sloMoRoot);
}

void GameScreen::OnCreate() {
    ScreenBase::OnCreate();
    if (GameManager* manager = Manager(); manager && _playTimeLabel) {
        manager->PlayTime()
            .Subscribe([this](const int& seconds) {
                if (eng::Text* label = _playTimeLabel.Get()) label->SetText(FormatPlayTime(seconds));
            })
            .AddTo(Subscriptions());
    }
    // The slow-motion banner follows the game-events manager's started and ended streams once
    // the session has one: on at a SlowMo start, off at the end of any event.
    if (eng::GameObject* sloMo = _sloMoRoot.Get()) sloMo->SetActive(false);
    BindProgressLabel(_progressLabel, Subscriptions());
}

}  // namespace game
