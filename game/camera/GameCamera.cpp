/*
 * Reflects the reference to the engine camera under the name "_camera".
 */
#include "game/camera/GameCamera.h"

#include "engine/core/Fields.h"
#include "engine/render/Camera.h"

namespace game {

void GameCamera::Reflect(eng::Fields& f) {
    f("_camera", _camera);
}

}  // namespace game
