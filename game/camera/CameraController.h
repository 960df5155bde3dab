// Owns the game camera: creates it from its template as a child the first time
// anyone needs it (at the latest at the controller's creation) and hands out
// its engine camera, its shake, and the list of registered group targets.
// Without a usable template there is no camera: GetCamera() says so once in
// the log and answers nullptr, and every caller checks.
#pragma once

#include "engine/core/AssetRef.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/rx/ObservableList.h"
#include "game/camera/CamShakeSettings.h"
#include "game/core/Singleton.h"

namespace eng {
class Camera;
}

namespace game {

class CameraGroupTarget;
class GameCamera;

class CameraController : public Singleton<CameraController> {
public:
    /// The engine camera of the game camera, created on demand; nullptr (logged once) without one.
    eng::Camera* GetCamera();
    /// The game camera, created on demand; nullptr without a usable template.
    GameCamera* GetGameCamera();
    /// Shakes the game camera (created on demand).
    void Shake(const CamShakeSettings& camShakeSettings);

    /// Adds target unless it is listed already.
    void RegisterGroupTarget(CameraGroupTarget* target);
    /// Removes target when it is listed.
    void UnregesterGroupTarget(CameraGroupTarget* target);
    /// Enabled group targets in registration order (each leaves the list when disabled).
    const eng::ObservableList<CameraGroupTarget*>& CameraGroupTargets() const { return _cameraGroupTargets; }

    /// Before the components that ask for the camera at their creation.
    int ExecutionOrder() const override { return -800; }
    void OnCreate() override;
    void Reflect(eng::Fields& f) override;

private:
    eng::AssetRef<eng::GameObject> _gameCameraTemplate;
    eng::Ref<GameCamera> _gameCamera;
    eng::ObservableList<CameraGroupTarget*> _cameraGroupTargets;
    bool _missingCameraReported = false;
};

}  // namespace game
