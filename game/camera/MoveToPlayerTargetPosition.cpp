#include "game/camera/MoveToPlayerTargetPosition.h"

#include "engine/core/Fields.h"
#include "game/actors/Player.h"
#include "game/core/GameManager.h"

namespace game {

void MoveToPlayerTargetPosition::Reflect(eng::Fields& f) {
    f("_smoothTime", _smoothTime);
    f("_smoothStates", _smoothStates);
}

void MoveToPlayerTargetPosition::OnCreate() {
    GameManager* manager = GameManager::Instance();
    if (!manager) return;
    manager->CurrentPlayer()
        .Subscribe([this](const auto& value) { _player = eng::Ref<Player>(value); })
        .AddTo(_compositeDisposable);
}

void MoveToPlayerTargetPosition::LateUpdate() {
    const float smoothTime = FollowerMotion::CurrentStateIn(_smoothStates) ? _smoothTime : 0.f;
    const Player* player = _player.Get();
    _motion.Step(Transform(), player ? player->Transform().Position() : Transform().Position(), smoothTime);
}

}  // namespace game
