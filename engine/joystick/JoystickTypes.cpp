/*
 * Registers the joystick component and its kinds by name with the type registry; a new
 * JoystickKind needs its own entry in the list.
 */
#include "engine/joystick/JoystickTypes.h"

#include "engine/core/TypeRegistry.h"
#include "engine/joystick/Joystick.h"

namespace eng {

void RegisterJoystickTypes() {
    TypeRegistry::Component<Joystick>("Joystick");
    TypeRegistry::Enum<JoystickKind>("JoystickKind", {{"Fixed", JoystickKind::Fixed},
                                                      {"Floating", JoystickKind::Floating},
                                                      {"Dynamic", JoystickKind::Dynamic}});
}

}  // namespace eng
