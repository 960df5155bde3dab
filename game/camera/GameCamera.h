// The game's camera as the rest of the game sees it: the engine camera the
// player looks through, and a shake for impacts.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/camera/CamShakeSettings.h"

namespace eng {
class Camera;
}

namespace game {

class GameCamera : public eng::Component {
public:
    /// The engine camera the rig drives; nullptr when the template names none.
    eng::Camera* Camera() const { return _camera.Get(); }
    virtual void Shake(const CamShakeSettings& camShakeSettings) { (void)camShakeSettings; }

    void Reflect(eng::Fields& f) override;

private:
    eng::Ref<eng::Camera> _camera;
};

}  // namespace game
