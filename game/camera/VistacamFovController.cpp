/*
 * Computes the virtual camera's field of view from the screen's aspect and the chunk's size. Two
 * triggers lead to UpdatePresets: a new chunk, through the subscription made in OnStart, and a
 * changed screen size, polled in Update. Both share _screen, which remembers the size last taken,
 * and _levelSize, which must be set before the presets are applied.
 */
#include "game/camera/VistacamFovController.h"

#include "engine/camera/VirtualCamera.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "game/core/GameManager.h"
#include "game/world/Chunk.h"

namespace game {

void VistacamFovController::FovMultPreset::Reflect(eng::Fields& f) {
    f("_levelSize", _levelSize);
    f("_fovMult", _fovMult);
}

void VistacamFovController::ScreenPreset::Reflect(eng::Fields& f) {
    f("_aspectRange", _aspectRange);
    f("_lensFieldOfView", _lensFieldOfView);
    f("_lookAtScreenY", _lookAtScreenY);
    f("_fovMultPresets", _fovMultPresets);
}

void VistacamFovController::Reflect(eng::Fields& f) {
    f("_presets", _presets);
}

void VistacamFovController::OnStart() {
    GameManager* manager = GameManager::Instance();
    if (!manager) return;
    manager->CurrentChunk()
        .Subscribe([this](const auto& value) {
            const eng::Ref<Chunk> chunk = value;
            if (!chunk) {
                // Only the size goes back to its default here; the lens stays as it is until the
                // next chunk or screen change.
                _levelSize = {10, 16};
                return;
            }
            _levelSize = chunk->Size();
            // Take, not TakeIfChanged: the chunk is new even if the screen is not. It also records
            // the size, so Update does not apply the same one again.
            if (const auto screen = _screen.Take(eng::Input::ScreenSize())) UpdatePresets(*screen);
        })
        .AddTo(_compositeDisposable);
}

void VistacamFovController::Update() {
    if (const auto screen = _screen.TakeIfChanged(eng::Input::ScreenSize())) UpdatePresets(*screen);
}

eng::VirtualCamera* VistacamFovController::Lens() {
    if (!_vistacamVirtualCamera)
        _vistacamVirtualCamera.Reset(GameObject().GetComponent<eng::VirtualCamera>());
    return _vistacamVirtualCamera.Get();
}

float VistacamFovController::FovMultFor(const ScreenPreset& preset) const {
    for (const FovMultPreset& entry : preset._fovMultPresets) {
        // The first fitting entry wins, so order matters. An entry of (10, 16) serves a 12 x 14
        // chunk, but not 12 x 20, which is too long, nor 8 x 14, which is too narrow.
        if (entry._levelSize.x <= _levelSize.x && _levelSize.y <= entry._levelSize.y) return entry._fovMult;
    }
    return 1;
}

bool VistacamFovController::UpdatePresets(const eng::Vector2Int& screen) {
    if (screen.x <= 0 || screen.y <= 0) return false;
    // A 1080x1920 screen gives 0.5625, inside the default range of 0.5 to 0.6.
    const float aspect = ScreenSizeWatch::Aspect(screen);
    for (const ScreenPreset& preset : _presets) {
        if (!ScreenSizeWatch::InRange(preset._aspectRange, aspect)) continue;
        const float baseFov = preset._lensFieldOfView;
        const float mult = FovMultFor(preset);
        // Starts from the preset's own value, not the camera's current one, so repeated updates do
        // not compound: 50 times 1.2 is 60 each time.
        const float result = baseFov * mult;
        if (eng::VirtualCamera* camera = Lens()) {
            camera->SetFieldOfView(result);
            camera->SetLookAtScreenY(preset._lookAtScreenY);
        }
        using N = ScreenSizeWatch;
        eng::Log::Warning("Updating ScreenAspect settings! Screen size: " + std::to_string(screen.x) + "x" +
                          std::to_string(screen.y) + ", levelSize: (" + N::Number(_levelSize.x) + ", " +
                          N::Number(_levelSize.y) + "), curAspect: " + N::Number(aspect) +
                          ", baseFov: " + N::Number(baseFov) + ", fovMult: " + N::Number(mult) +
                          ", resultFov: " + N::Number(result));
    }
    // True means only that the screen had an aspect; it is also returned when no preset matched or
    // there is no camera.
    return true;
}

}  // namespace game
