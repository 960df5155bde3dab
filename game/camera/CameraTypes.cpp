/*
 * Binds the camera component classes to name strings in the engine's type registry, in one
 * function that keeps no state of its own. A new camera component needs both its include above and
 * a line in that function to be registered along with the others.
 */
#include "game/camera/CameraTypes.h"

#include "engine/core/TypeRegistry.h"
#include "game/camera/CameraController.h"
#include "game/camera/CameraGroupTarget.h"
#include "game/camera/GameCamera.h"
#include "game/camera/GameStateCameraSelector.h"
#include "game/camera/MoveToCameraGroupTarget.h"
#include "game/camera/MoveToPlayerTargetPosition.h"
#include "game/camera/VistacamEnvironmentCameraPresets.h"
#include "game/camera/VistacamFovController.h"
#include "game/camera/VistacamGameCamera.h"
#include "game/camera/VistacamGameEventsHandler.h"
#include "game/camera/VistacamScreenAspectCameraPresets.h"
#include "game/camera/VistacamTargetAssign.h"

namespace game {

// The names are plain string literals, so renaming a class does not change the name it is
// registered under. Whatever looks a component up by that name depends on the exact spelling;
// change a string only together with its users.
void RegisterGameCameraTypes() {
    using eng::TypeRegistry;
    TypeRegistry::Component<CameraController>("CameraController");
    TypeRegistry::Component<GameCamera>("GameCamera");
    TypeRegistry::Component<VistacamGameCamera>("VistacamGameCamera");
    TypeRegistry::Component<CameraGroupTarget>("CameraGroupTarget");
    TypeRegistry::Component<VistacamTargetAssign>("VistacamTargetAssign");
    TypeRegistry::Component<MoveToCameraGroupTarget>("MoveToCameraGroupTarget");
    TypeRegistry::Component<MoveToPlayerTargetPosition>("MoveToPlayerTargetPosition");
    TypeRegistry::Component<VistacamFovController>("VistacamFovController");
    TypeRegistry::Component<VistacamScreenAspectCameraPresets>("VistacamScreenAspectCameraPresets");
    TypeRegistry::Component<VistacamEnvironmentCameraPresets>("VistacamEnvironmentCameraPresets");
    TypeRegistry::Component<VistacamGameEventsHandler>("VistacamGameEventsHandler");
    TypeRegistry::Component<GameStateCameraSelector>("GameStateCameraSelector");
}

}  // namespace game
