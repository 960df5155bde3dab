// Writes the stored game camera type into an integer parameter.
#pragma once

#include "game/actors/bridges/ParamsToAnimatorBase.h"

namespace game {

class GameCameraTypeToAnimator : public ParamsToAnimatorBase {
public:
    void OnCreate() override;
};

}  // namespace game
