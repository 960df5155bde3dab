/*
 * Moves its own transform after the frame's updates towards a group target, else the player. The
 * two list subscriptions and FindTarget keep _target current, so LateUpdate only reads it and
 * never searches the list. FollowerMotion carries the glide's speed from frame to frame.
 */
#include "game/camera/MoveToCameraGroupTarget.h"

#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "game/actors/Player.h"
#include "game/camera/CameraController.h"
#include "game/camera/CameraGroupTarget.h"
#include "game/core/GameManager.h"

namespace game {

void MoveToCameraGroupTarget::Reflect(eng::Fields& f) {
    f("trackId", trackId);
    f("_smoothTime", _smoothTime);
    f("_smoothGameStates", _smoothGameStates);
}

void MoveToCameraGroupTarget::OnCreate() {
    CameraController* controller = CameraController::Instance();
    if (!controller) return;
    controller->CameraGroupTargets()
        .ObserveAdd([this](int, CameraGroupTarget* const& added) {
            // A target already held is kept: a second one with the same id is ignored until the
            // first leaves.
            if (!_target && added && added->Id() == trackId) _target.Reset(added);
        })
        .AddTo(_compositeDisposable);
    controller->CameraGroupTargets()
        .ObserveRemove([this](int, CameraGroupTarget* const& removed) {
            if (_target.Get() == removed) _target.Reset();
            // FindTarget returns at once while a target is held, so the removal of some other
            // target changes nothing.
            FindTarget();
        })
        .AddTo(_compositeDisposable);
    // Picks up a target that was listed before the subscriptions were made.
    FindTarget();
}

void MoveToCameraGroupTarget::FindTarget() {
    if (_target) return;
    CameraController* controller = CameraController::Instance();
    if (!controller) return;
    for (CameraGroupTarget* candidate : controller->CameraGroupTargets()) {
        if (candidate && candidate->Id() == trackId) {
            _target.Reset(candidate);
            return;
        }
    }
}

void MoveToCameraGroupTarget::LateUpdate() {
    const float smoothTime = FollowerMotion::CurrentStateIn(_smoothGameStates) ? _smoothTime : 0.f;
    // With neither a target nor a player the goal is the current position, so the transform is not
    // sent to the origin.
    eng::Vector3 goal = Transform().Position();
    if (const CameraGroupTarget* target = _target.Get()) {
        goal = target->Transform().Position();
    } else if (const GameManager* manager = GameManager::Instance()) {
        if (const eng::Ref<Player> player = manager->CurrentPlayer().Value())
            goal = player->Transform().Position();
    }
    _motion.Step(Transform(), goal, smoothTime);
}

}  // namespace game
