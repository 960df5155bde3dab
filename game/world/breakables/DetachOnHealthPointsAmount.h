// Pieces of a piece of equipment (a shield's plates, a helmet) that fall off
// as its wearer's health drops below authored fractions, and come back in
// place when the equipment is returned to or rented from its pool.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Ref.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/physics/Rigidbody.h"
#include "engine/rx/SubscriptionGroup.h"

namespace game {

class EquipObject;
class IDamageReceiver;

class DetachOnHealthPointsAmount : public eng::Component {
public:
    struct DetachObject {
        eng::Ref<eng::Rigidbody> _rigidbody;
        float _healthRange = 0.5f;  ///< Health fraction at or below which it falls off. [Limit: 0..1]
        eng::Vector2 _pushRandomForceRange{0, 10};
        eng::Vector2 _pushUpForceRange{0, 10};
        eng::Vector2 _torqForceRange{0, 10};
        bool _addLastDamagePushDir = true;
        eng::Vector2 _lastDamagePushForceRange{0, 10};
        bool WasDetached = false;
        // Where it sits when whole, recorded at creation.
        eng::Ref<eng::Transform> restoreParent;
        eng::Vector3 restorePosition;
        eng::Quaternion restoreRotation;

        void Reflect(eng::Fields& f) {
            f("_rigidbody", _rigidbody);
            f("_healthRange", _healthRange);
            f("_pushRandomForceRange", _pushRandomForceRange);
            f("_pushUpForceRange", _pushUpForceRange);
            f("_torqForceRange", _torqForceRange);
            f("_addLastDamagePushDir", _addLastDamagePushDir);
            f("_lastDamagePushForceRange", _lastDamagePushForceRange);
        }
    };

    void Detach(DetachObject& detachObj);
    void Restore();
    const std::vector<DetachObject>& Objects() const { return _objects; }

    void OnCreate() override;
    void OnDestroy() override;
    void Reflect(eng::Fields& f) override;

private:
    void Follow();

    eng::Ref<EquipObject> _equipOwner;
    std::vector<DetachObject> _objects;
    IDamageReceiver* _damageReceiver = nullptr;
    eng::Ref<eng::Component> _damageReceiverHolder;
    eng::SubscriptionGroup _compositeDisposable;
    eng::SubscriptionGroup _receiverCompositeDisposable;
};

}  // namespace game
