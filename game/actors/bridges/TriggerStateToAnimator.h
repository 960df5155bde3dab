// Sets a boolean parameter while colliders of its layers are inside its
// trigger: on entering, and (when enabled) clears it on leaving. With
// triggerOnlyOnce the first entry and the first exit, by a collider of any
// layer, are the only ones counted, for the component's whole life.
#pragma once

#include "engine/physics/LayerMask.h"
#include "game/actors/bridges/ParamsToAnimatorBase.h"

namespace eng {
class Collider;
}

namespace game {

class TriggerStateToAnimator : public ParamsToAnimatorBase {
public:
    void OnTriggerEnter(eng::Collider& other) override;
    void OnTriggerExit(eng::Collider& other) override;
    void Reflect(eng::Fields& f) override;

private:
    eng::LayerMask _layerMask;
    bool _triggerOnlyOnce = false;
    bool _enableTriggerExit = false;
    bool _triggerWasEntered = false;
    bool _triggerWasExited = false;
};

}  // namespace game
