#include "game/ui/MainMenuManager.h"

#include "game/core/GameManager.h"

namespace game {

void MainMenuManager::OnCreate() {
    GameManager* manager = GameManager::Instance();
    if (!manager) return;
    auto follow = [this](GameStates state) {
        _state.SetValue(state == GameStates::MainMenu ? MainMenuStates::Main : MainMenuStates::None);
    };
    manager->GameStateChangedAsObservable()
        .Subscribe([follow](const GameStates& state) { follow(state); })
        .AddTo(Subscriptions());
    // Made after the session started: start from the state it is in.
    if (manager->GameState().Value() == GameStates::MainMenu) follow(GameStates::MainMenu);
}

}  // namespace game
