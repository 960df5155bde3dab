// Registers the render module's component and configuration types (and their
// bindable methods) with the type registry. Call once at start-up; calling
// again is harmless.
#pragma once

namespace eng {

void RegisterRenderTypes();

}  // namespace eng
