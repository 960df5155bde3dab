// Spins its object around its own axes (a fan, a radar dish, rotating decor).
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/math/Vector3.h"

namespace game {

class RotateObject : public eng::Component {
public:
    void Update() override;
    void Reflect(eng::Fields& f) override {
        f("_speed", _speed);
        f("IsPause", IsPause);
    }

    /// While set the object holds its current rotation.
    bool IsPause = false;

private:
    /// Turn rate around the local x, y and z axes. [Units: degrees/s]
    eng::Vector3 _speed;
};

}  // namespace game
