// Writes a stored boolean setting into a boolean parameter.
#pragma once

#include "game/actors/bridges/ParamsToAnimatorBase.h"
#include "game/core/GameParams.h"

namespace game {

class GameModelBoolParamToAnimator : public ParamsToAnimatorBase {
public:
    void OnCreate() override;
    void Reflect(eng::Fields& f) override;

private:
    GameParams _boolParam = GameParams::HealthbarsEnabled;
};

}  // namespace game
