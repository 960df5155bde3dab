/*
 * Checks the screen size at start and on every update, and on a change writes the matching
 * presets' field of view to the virtual camera on the same object.
 */
#include "game/camera/VistacamScreenAspectCameraPresets.h"

#include "engine/camera/VirtualCamera.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"

namespace game {

void VistacamScreenAspectCameraPresets::ScreenPreset::Reflect(eng::Fields& f) {
    f("_aspectRange", _aspectRange);
    f("_lensFieldOfView", _lensFieldOfView);
}

void VistacamScreenAspectCameraPresets::Reflect(eng::Fields& f) {
    f("_presets", _presets);
}

void VistacamScreenAspectCameraPresets::OnStart() {
    Update();
}

void VistacamScreenAspectCameraPresets::Update() {
    if (const auto screen = _screen.TakeIfChanged(eng::Input::ScreenSize())) UpdatePresets(*screen);
}

bool VistacamScreenAspectCameraPresets::UpdatePresets(const eng::Vector2Int& screen) {
    // The aspect is width over height, so a zero height must not reach it.
    if (screen.x <= 0 || screen.y <= 0) return false;
    // Looked up on first use and again on later calls while none has been found.
    if (!_vistacamVirtualCamera)
        _vistacamVirtualCamera.Reset(GameObject().GetComponent<eng::VirtualCamera>());
    const float aspect = ScreenSizeWatch::Aspect(screen);
    for (const ScreenPreset& preset : _presets) {
        // A 1080x1920 screen has an aspect of 0.5625, which lies in the default range of 0.5 to
        // 0.6 and gives 50 degrees.
        if (!ScreenSizeWatch::InRange(preset._aspectRange, aspect)) continue;
        if (eng::VirtualCamera* camera = _vistacamVirtualCamera.Get())
            camera->SetFieldOfView(preset._lensFieldOfView);
        eng::Log::Warning("Updating ScreenAspect settings! Screen size: " + std::to_string(screen.x) + "x" +
                          std::to_string(screen.y) + ", curAspect: " + ScreenSizeWatch::Number(aspect) +
                          ", fov: " + ScreenSizeWatch::Number(preset._lensFieldOfView));
    }
    return true;
}

}  // namespace game
