// Registers the navigation components with the type registry (call once at
// start-up; repeated calls are harmless).
#pragma once

namespace eng {

void RegisterNavTypes();

}  // namespace eng
