/*
 * Adds a moving target to the straight walk of its base: a timer rewrites _targetPosition, and the
 * base's Step heads for the new point on its next frame. The weapon controller decides both
 * whether the state may be entered and how far away the player may be.
 */
#include "game/ai/states/AIStateMoveInPlayerDirection.h"

#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Random.h"
#include "engine/rx/Scheduler.h"
#include "game/actors/Actor.h"
#include "game/actors/Player.h"
#include "game/combat/controllers/WeaponController.h"

namespace game {

void AIStateMoveInPlayerDirection::Reflect(eng::Fields& f) {
    AIStateMoveInDirection::Reflect(f);
    f("_targetDetectRange", _targetDetectRange);
    f("_targetSetAccuracyRange", _targetSetAccuracyRange);
    f("_updatePositionPeriod", _updatePositionPeriod);
    f("_weaponController", _weaponController);
}

void AIStateMoveInPlayerDirection::OnCreate() {
    AIStateMoveInDirection::OnCreate();
    // A controller set in the authored data wins; the search through the parents only fills a gap.
    if (!_weaponController)
        _weaponController.Reset(GameObject().GetComponentInParent<WeaponController>(true));
}

bool AIStateMoveInPlayerDirection::CanEnter() {
    return SessionState() == GameStates::Game && ActorAlive() && Agent() && _weaponController &&
           PlayerIsBestTargetWithin(_targetDetectRange);
}

void AIStateMoveInPlayerDirection::EnterState() {
    // The base entry already picks the first spot through GetTargetPosition, so with a period of 2
    // s the later choices come at 2 s, 4 s and so on.
    AIStateMoveInDirection::EnterState();
    _period.Dispose();
    if (_updatePositionPeriod > 0) {
        _period = eng::Scheduler::Current().Every(_updatePositionPeriod,
                                                  [this] { _targetPosition = GetTargetPosition(); });
    }
}

void AIStateMoveInPlayerDirection::ExitState() {
    _period.Dispose();
    AIStateMoveInDirection::ExitState();
}

void AIStateMoveInPlayerDirection::StopRunning() {
    _period.Dispose();
    AIStateMoveInDirection::StopRunning();
}

eng::Vector3 AIStateMoveInPlayerDirection::GetTargetPosition() {
    const WeaponController* controller = _weaponController.Get();
    // Answering with its own position makes the remaining distance zero, so the next Step on the
    // mesh counts as arrival.
    if (!controller) return Transform().Position();
    return SpotNearBestTarget(controller->FiringRange(), _targetSetAccuracyRange);
}

}  // namespace game
