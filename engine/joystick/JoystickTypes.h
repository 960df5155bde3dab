// Registers the joystick component and its kinds with the type registry.
#pragma once

namespace eng {

/// Registers Joystick and JoystickKind. Idempotent; apps and tests call it at start-up.
void RegisterJoystickTypes();

}  // namespace eng
