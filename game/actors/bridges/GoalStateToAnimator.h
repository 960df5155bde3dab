// Writes whether a goal object is complete into a boolean parameter.
#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "game/actors/bridges/ParamsToAnimatorBase.h"

namespace game {

class GoalStateToAnimator : public ParamsToAnimatorBase {
public:
    void OnCreate() override;
    void Reflect(eng::Fields& f) override;

private:
    eng::Ref<eng::GameObject> _goalObject;  ///< An object with an IGoalObject.
};

}  // namespace game
