// Registers the spline module's component types with the type registry.
#pragma once

namespace eng {

/// Registers Spline. Idempotent; apps and tests call it at start-up.
void RegisterSplineTypes();

}  // namespace eng
