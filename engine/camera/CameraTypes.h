// Registers the camera rig's component, configuration and enum types with the type registry.
#pragma once

namespace eng {

/// Registers VirtualCamera, CameraBrain, StateDrivenCamera, TargetGroup, NoiseSettings and the
/// rig's enums. Idempotent; apps and tests call it at start-up.
void RegisterCameraTypes();

}  // namespace eng
