/*
 * Listens to the game manager's state changes and writes each as its enum number; without a
 * manager at creation nothing is subscribed.
 */
#include "game/actors/bridges/GameStatesToAnimator.h"

#include "game/core/GameManager.h"

namespace game {

void GameStatesToAnimator::OnCreate() {
    ParamsToAnimatorBase::OnCreate();
    if (GameManager* manager = GameManager::Instance()) {
        manager->GameStateChangedAsObservable()
            .Subscribe([this](const GameStates& state) { SetInteger(_keyName, static_cast<int>(state)); })
            .AddTo(_compositeDisposable);
    }
}

}  // namespace game
