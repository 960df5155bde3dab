// A ram (a swinging log, a battering head) that hurts and throws whatever it
// touches, and breaks props that break by collision.
#pragma once

#include "engine/core/Component.h"
#include "game/combat/ILevelObjectBreaker.h"

namespace game {

class PushingRam : public eng::Component, public ILevelObjectBreaker {
public:
    int LevelObjectDamageAmount() const override { return _damageToLevelObjects; }

    void OnTriggerEnter(eng::Collider& other) override;
    void Reflect(eng::Fields& f) override;

private:
    int _damage = 100;               ///< To a living receiver it touches. [Limit: >= 0]
    float _pushForce = 100;          ///< Push along the line from the ram to the receiver.
    int _damageToLevelObjects = 10;  ///< What a prop that breaks by collision takes from it.
};

}  // namespace game
