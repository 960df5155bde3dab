// A trigger zone that makes a damage receiver a more or less attractive target
// by how many non-player actors stand in it (a hostage guarded by enemies).
// After every count change the receiver's priority becomes the curve's value
// at the count, rounded to the nearest whole number.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Curve.h"

namespace game {

class IDamageReceiver;

class DamageReceiverPriorityChanger : public eng::Component {
public:
    int EnemiesCount() const { return _enemiesCounter; }

    void OnCreate() override;
    void OnEnable() override { _enemiesCounter = 0; }
    void OnTriggerEnter(eng::Collider& other) override { Count(other, +1); }
    void OnTriggerExit(eng::Collider& other) override { Count(other, -1); }
    /// "_damageReceiver" (the object carrying the receiver), "_priorityCurve" (priority by count).
    void Reflect(eng::Fields& f) override;

private:
    void Count(eng::Collider& other, int change);

    eng::Ref<eng::GameObject> _damageReceiver;
    eng::Curve _priorityCurve = eng::Curve::Linear(0, 0, 1, 1);
    eng::Ref<IDamageReceiver> _receiver;
    int _enemiesCounter = 0;
};

}  // namespace game
