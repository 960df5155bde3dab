// Writes every state the session enters into an integer parameter.
#pragma once

#include "game/actors/bridges/ParamsToAnimatorBase.h"

namespace game {

class GameStatesToAnimator : public ParamsToAnimatorBase {
public:
    void OnCreate() override;
};

}  // namespace game
