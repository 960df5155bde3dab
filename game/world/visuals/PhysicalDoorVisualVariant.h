// The look of a door that bursts apart: when its door completes, the blocking
// part goes, the receivers collected behind the door are hit and pushed, and
// the boards fly away from the player, then sink out of sight. Back in the
// pool it is whole again.
#pragma once

#include <string>

#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"
#include "engine/rx/SubscriptionGroup.h"
#include "game/world/breakables/ScatteredParts.h"
#include "game/world/visuals/VisualVariant.h"

namespace game {

class Door;

class PhysicalDoorVisualVariant : public VisualVariant {
public:
    void Init(LevelObjectBase* levelObjectOwner) override;
    const ScatteredParts& Parts() const { return _parts; }

    void OnCreate() override;
    void OnBeforeReturnToPool() override;
    void OnAfterReturnToPool() override;
    void OnDestroy() override;
    void Reflect(eng::Fields& f) override;

private:
    void Burst();
    void AffectTargets();
    void PushDoor();

    std::vector<eng::Ref<eng::Rigidbody>> _rigidbodies;  ///< The boards.
    eng::Ref<eng::GameObject> _obstacle;                 ///< The blocking part, hidden when it bursts.
    eng::Vector3 _minRandomForce;
    eng::Vector3 _maxRandomForce;
    float _doorPushMultiplier = 2;
    eng::Vector3 _minRandomTorque;
    eng::Vector3 _maxRandomTorque;
    float _doorTorqueMultiplier = 2;
    float _enemyPushMultiplier = 2;  ///< Push force on receivers behind the door.
    int _enemyDamage = 5;            ///< Damage to receivers behind the door.
    std::string _burstSound;         ///< Clip played when it bursts; empty for none.
    PartsHideSettings _hide;
    eng::Ref<Door> _door;
    ScatteredParts _parts;
    eng::SubscriptionGroup _compositeDisposable;
};

}  // namespace game
