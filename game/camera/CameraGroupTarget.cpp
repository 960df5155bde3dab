/*
 * Puts the component on the camera controller's list when enabled and takes it off when disabled,
 * doing nothing if there is no controller instance.
 */
#include "game/camera/CameraGroupTarget.h"

#include "engine/core/Fields.h"
#include "game/camera/CameraController.h"

namespace game {

void CameraGroupTarget::Reflect(eng::Fields& f) {
    f("_id", _id);
}

void CameraGroupTarget::OnEnable() {
    if (CameraController* controller = CameraController::Instance()) controller->RegisterGroupTarget(this);
}

void CameraGroupTarget::OnDisable() {
    if (CameraController* controller = CameraController::Instance()) controller->UnregesterGroupTarget(this);
}

}  // namespace game
