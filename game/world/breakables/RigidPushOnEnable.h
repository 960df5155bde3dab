// Gives its rigid body a random kick and spin each time it is enabled (a shell
// casing, a loose plank thrown out with an effect).
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/physics/Rigidbody.h"

namespace game {

class RigidPushOnEnable : public eng::Component {
public:
    void OnCreate() override;
    void OnEnable() override;
    void Reflect(eng::Fields& f) override;

private:
    float _pushForce = 1;  ///< Impulse along a random direction.
    float _torqForce = 1;  ///< Torque impulse about a random axis.
    eng::Ref<eng::Rigidbody> _rigid;
};

}  // namespace game
