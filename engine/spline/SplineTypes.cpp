/*
 * Ties the Spline component to the registry name "Spline".
 */
#include "engine/spline/SplineTypes.h"

#include "engine/core/TypeRegistry.h"
#include "engine/spline/Spline.h"

namespace eng {

void RegisterSplineTypes() {
    TypeRegistry::Component<Spline>("Spline");
}

}  // namespace eng
