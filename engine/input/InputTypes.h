// Registers the input module's enums by name (keys and touch phases), so
// configuration assets may name them ("key": "F1"). Call once at start-up;
// calling again is harmless. The module has no components.
#pragma once

namespace eng {

void RegisterInputTypes();

}  // namespace eng
