/*
 * Turns the object in each late update so that it looks from its own position towards the
 * camera's.
 */
#include "game/actors/healthbar/AlignToCamera.h"

#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/render/Camera.h"
#include "game/camera/CameraController.h"

namespace game {

void AlignToCamera::LateUpdate() {
    CameraController* controller = CameraController::Instance();
    const eng::Camera* camera = controller ? controller->GetCamera() : eng::Camera::Main();
    if (camera) _camPos = camera->Transform().Position();
    _dir = _camPos - Transform().Position();
    // An object exactly at the camera has no direction to look along, so it keeps its rotation.
    if (_dir.SqrMagnitude() > 0)
        Transform().SetRotation(eng::Quaternion::LookRotation(_dir, eng::Vector3::Up()));
}

}  // namespace game
