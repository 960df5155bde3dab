// Keeps an object turned to the main camera (a world-space label or bar), with
// world up as up. Without a main camera it keeps facing where the camera last was.
#pragma once

#include "engine/core/Component.h"
#include "engine/math/Vector3.h"

namespace game {

class AlignToCamera : public eng::Component {
public:
    void LateUpdate() override;

private:
    eng::Vector3 _camPos = eng::Vector3::Zero();
    eng::Vector3 _dir = eng::Vector3::Zero();
};

}  // namespace game
