/*
 * Creates the game camera lazily and keeps the list of group targets. GetCamera and Shake both go
 * through GetGameCamera, so whichever is called first instantiates the template under this
 * controller, and later calls reuse the held reference. When no camera can be made, GetCamera
 * answers nullptr and Shake does nothing.
 */
#include "game/camera/CameraController.h"

#include "engine/assets/Instantiate.h"
#include "engine/core/Failure.h"
#include "engine/core/Fields.h"
#include "game/camera/GameCamera.h"

namespace game {

void CameraController::Reflect(eng::Fields& f) {
    f("_gameCameraTemplate", _gameCameraTemplate);
}

void CameraController::OnCreate() {
    GetGameCamera();
}

GameCamera* CameraController::GetGameCamera() {
    if (GameCamera* camera = _gameCamera.Get()) return camera;
    eng::GameObject* cameraTemplate = _gameCameraTemplate.Get();
    // The template is checked before it is instantiated, so an unusable one does not leave a new
    // child behind on each call.
    if (!cameraTemplate || !cameraTemplate->GetComponent<GameCamera>()) {
        // Asked for on every stroke and every frame of some widgets: say it once.
        if (!_missingCameraReported) {
            // The flag is not cleared here and covers both causes: once a missing template is
            // reported, a template without a GameCamera stays silent.
            _missingCameraReported = true;
            eng::Fail("CameraController '" + GameObject().Name() + "'",
                      cameraTemplate
                          ? "the _gameCameraTemplate '" + cameraTemplate->Name() + "' has no GameCamera"
                          : std::string("no _gameCameraTemplate is set"),
                      "there is no game camera");
        }
        return nullptr;
    }
    eng::GameObject* object = eng::Instantiate(*cameraTemplate, &Transform());
    _gameCamera.Reset(object ? object->GetComponent<GameCamera>() : nullptr);
    return _gameCamera.Get();
}

eng::Camera* CameraController::GetCamera() {
    GameCamera* camera = GetGameCamera();
    return camera ? camera->Camera() : nullptr;
}

void CameraController::Shake(const CamShakeSettings& camShakeSettings) {
    if (GameCamera* camera = GetGameCamera()) camera->Shake(camShakeSettings);
}

void CameraController::RegisterGroupTarget(CameraGroupTarget* target) {
    // Refusing duplicates means a single removal takes the target off the list.
    if (target && !_cameraGroupTargets.Contains(target)) _cameraGroupTargets.Add(target);
}

void CameraController::UnregesterGroupTarget(CameraGroupTarget* target) {
    _cameraGroupTargets.Remove(target);
}

}  // namespace game
