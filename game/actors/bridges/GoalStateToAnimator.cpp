/*
 * Finds the goal on the referenced object and follows its completion flag. The lookup happens
 * once, in OnCreate, so an object that is unset or has no goal by then leaves the bridge idle.
 */
#include "game/actors/bridges/GoalStateToAnimator.h"

#include "engine/core/Fields.h"
#include "game/combat/IGoalObject.h"

namespace game {

void GoalStateToAnimator::OnCreate() {
    ParamsToAnimatorBase::OnCreate();
    eng::GameObject* object = _goalObject.Get();
    const IGoalObject* goal = object ? object->GetComponent<IGoalObject>() : nullptr;
    if (!goal) return;
    goal->IsComplete()
        .Subscribe([this](const bool& complete) { SetBool(_keyName, complete); })
        .AddTo(_compositeDisposable);
}

void GoalStateToAnimator::Reflect(eng::Fields& f) {
    ParamsToAnimatorBase::Reflect(f);
    f("_goalObject", _goalObject);
}

}  // namespace game
