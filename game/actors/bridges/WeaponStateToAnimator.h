// Writes a weapon's state (Idle 0, Firing 1) into an integer parameter.
#pragma once

#include "engine/core/Ref.h"
#include "game/actors/bridges/ParamsToAnimatorBase.h"

namespace game {

class WeaponBase;

class WeaponStateToAnimator : public ParamsToAnimatorBase {
public:
    void OnCreate() override;
    void Reflect(eng::Fields& f) override;

private:
    eng::Ref<WeaponBase> _weapon;
};

}  // namespace game
