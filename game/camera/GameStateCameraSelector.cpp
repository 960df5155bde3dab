/*
 * Forwards the session states published by the GameManager to a state-driven camera. OnCreate
 * subscribes once, and OnDestroy ends that by clearing the group.
 */
#include "game/camera/GameStateCameraSelector.h"

#include "engine/camera/StateDrivenCamera.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "game/core/GameManager.h"

namespace game {

void GameStateCameraSelector::Reflect(eng::Fields& f) {
    f("_stateDrivenCamera", _stateDrivenCamera);
}

void GameStateCameraSelector::OnCreate() {
    if (!_stateDrivenCamera) _stateDrivenCamera.Reset(GameObject().GetComponent<eng::StateDrivenCamera>());
    GameManager* manager = GameManager::Instance();
    if (!manager) return;
    manager->GameState()
        .Subscribe([this](const GameStates& state) {
            // The selector receives the enum's number, so renumbering GameStates changes which
            // view a state picks. Without a selector the state is dropped.
            if (eng::StateDrivenCamera* selector = _stateDrivenCamera.Get())
                selector->SetValue(static_cast<int>(state));
        })
        .AddTo(_compositeDisposable);
}

}  // namespace game
