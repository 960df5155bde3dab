/*
 * Turns the player's entry into the trigger into a completed goal, using a single pending timer
 * held in _delayDisposable. Renting opens the point, entering arms the timer, and returning to the
 * pool cancels it before the flag is cleared, so a late callback cannot mark a pooled point as
 * reached.
 */
#include "game/world/FinishPoint.h"

#include "engine/core/Engine.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/rx/Scheduler.h"
#include "game/world/PlayerCheck.h"

namespace game {

void FinishPoint::Reflect(eng::Fields& f) {
    f("_finishDelay", _finishDelay);
    f("_openedRoot", _openedRoot);
    f("_closedRoot", _closedRoot);
}

void FinishPoint::OnAfterRentFromPool() {
    LevelObjectBase::OnAfterRentFromPool();
    _delayDisposable.Dispose();
    _isOpened = true;
    UpdateVisual();
}

void FinishPoint::OnReturnToPool() {
    LevelObjectBase::OnReturnToPool();
    _delayDisposable.Dispose();
    _isReached.SetValue(false);
}

void FinishPoint::OnTriggerEnter(eng::Collider& other) {
    if (!_isOpened || !PlayerCheck::IsPlayer(other)) return;
    // Dropping the pending timer makes the latest entry count: with a 0.5 s delay, entries at 0
    // and 0.3 s complete at 0.8 s.
    _delayDisposable.Dispose();
    // Real time: the arrival counts the same in slow motion as at full speed.
    _delayDisposable = eng::Scheduler::Current().After(_finishDelay, eng::TimeClock::Real,
                                                       [this] { _isReached.SetValue(true); });
}

void FinishPoint::OnDestroy() {
    _delayDisposable.Dispose();
    LevelObjectBase::OnDestroy();
}

void FinishPoint::UpdateVisual() {
    if (eng::GameObject* opened = _openedRoot.Get()) opened->SetActive(_isOpened);
    if (eng::GameObject* closed = _closedRoot.Get()) closed->SetActive(!_isOpened);
}

}  // namespace game
