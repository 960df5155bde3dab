#include "game/camera/MoveToPlayerTargetPosition.h"

#include "engine/core/Fields.h"
#include "game/actors/Player.h"
#include "game/combat/controllers/WeaponController.h"
#include "game/core/GameManager.h"

namespace game {
namespace {

// A target further than this from the weapon is not worth turning the view to. Metres.
constexpr float kAimReach = 10;

}  // namespace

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
    const bool smoothState = FollowerMotion::CurrentStateIn(_smoothStates);
    const Player* player = _player.Get();
    eng::Vector3 goal = player ? player->Transform().Position() : Transform().Position();
    // Asked each frame: the soldier's weapon controller comes and goes with his equipment.
    if (const WeaponController* weapon = player ? player->WeaponController() : nullptr) {
        const eng::Vector3 candidate = weapon->HasTarget() ? weapon->SmoothPredictPosition() : goal;
        if (smoothState && eng::Vector3::Distance(candidate, weapon->Transform().Position()) < kAimReach)
            goal = candidate;
    }
    _motion.Step(Transform(), goal, smoothState ? _smoothTime : 0.f);
}

}  // namespace game
