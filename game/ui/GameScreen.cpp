/*
 * Feeds the play screen's labels and slow-motion banner from the session. OnCreate lets the base
 * class set up first, then subscribes to the play time, the start and end of game events and the
 * stored progress. The subscriptions share the group from Subscriptions(), and the callbacks fetch
 * their target through its Ref again, skipping one that is gone.
 */
#include "game/ui/GameScreen.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"
#include "game/combat/events/GameEventsManager.h"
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
    // The slow-motion banner: on at a slow-motion start, off at the end of any event (a final
    // kill that follows a slow motion keeps it until the kill ends).
    if (eng::GameObject* sloMo = _sloMoRoot.Get()) sloMo->SetActive(false);
    // The banner was switched off above, before these checks, so it stays hidden when there is no
    // events manager to drive it.
    GameEventsManager* events = Manager() ? Manager()->GetGameEventsManager() : nullptr;
    if (events && _sloMoRoot) {
        events->OnGameEventStarted()
            .Subscribe([this](const GameEventPtr& event) {
                eng::GameObject* sloMo = _sloMoRoot.Get();
                // Other event types leave the banner as it is, so one that starts during a slow
                // motion does not hide it.
                if (sloMo && event && event->GetEventType() == GameEventTypes::SlowMo) sloMo->SetActive(true);
            })
            .AddTo(Subscriptions());
        events->OnGameEventEnded()
            .Subscribe([this](const GameEventPtr&) {
                if (eng::GameObject* sloMo = _sloMoRoot.Get()) sloMo->SetActive(false);
            })
            .AddTo(Subscriptions());
    }
    BindProgressLabel(_progressLabel, Subscriptions());
}

}  // namespace game
