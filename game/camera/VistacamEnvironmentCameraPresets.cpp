/*
 * Sets the field of view and follow offset of the virtual camera on the same object from the
 * presets of the stored environment. OnCreate looks the camera up before subscribing, so a value
 * delivered during the subscription already finds it.
 */
#include "game/camera/VistacamEnvironmentCameraPresets.h"

#include "engine/camera/VirtualCamera.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "game/core/GameManager.h"
#include "game/core/GameModel.h"

namespace game {

void VistacamEnvironmentCameraPresets::Preset::Reflect(eng::Fields& f) {
    f("_environment", _environment);
    f("_lensFieldOfView", _lensFieldOfView);
    f("_bodyFollowOffset", _bodyFollowOffset);
}

void VistacamEnvironmentCameraPresets::Reflect(eng::Fields& f) {
    f("_presets", _presets);
}

void VistacamEnvironmentCameraPresets::OnCreate() {
    _vistacamVirtualCamera.Reset(GameObject().GetComponent<eng::VirtualCamera>());
    GameModel* model = GameModel::Instance();
    if (!GameManager::Instance() || !model) return;
    model->GetIntParam(GameParams::CurrentEnvironmentType)
        .Subscribe([this](const int& environment) { Apply(environment); })
        .AddTo(_compositeDisposable);
}

void VistacamEnvironmentCameraPresets::Apply(int environment) {
    eng::VirtualCamera* camera = _vistacamVirtualCamera.Get();
    if (!camera) return;
    // The loop does not stop at a match: two presets for the same environment with fields of view
    // 50 and 60 leave 60. An environment without a preset leaves the camera unchanged.
    for (const Preset& preset : _presets) {
        if (preset._environment != environment) continue;
        camera->SetFieldOfView(preset._lensFieldOfView);
        camera->SetFollowOffset(preset._bodyFollowOffset);
    }
}

}  // namespace game
