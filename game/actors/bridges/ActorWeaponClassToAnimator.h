// Writes the class of every weapon mounted on its visual into an integer and a
// float parameter, so the animator can pick the matching stance.
#pragma once

#include <string>

#include "engine/core/Ref.h"
#include "game/actors/bridges/ParamsToAnimatorBase.h"

namespace game {

class ActorVisualBase;

class ActorWeaponClassToAnimator : public ParamsToAnimatorBase {
public:
    void OnCreate() override;
    void Reflect(eng::Fields& f) override;

private:
    eng::Ref<ActorVisualBase> _actorVisual;
    std::string _floatKeyName = "FloatKeyName";
};

}  // namespace game
