// The result of a navigation-mesh sample or line trace.
#pragma once

#include "engine/math/Vector3.h"

namespace eng {

struct NavMeshHit {
    Vector3 position;       ///< The point found on the mesh (sample), or where the trace stopped.
    Vector3 normal;         ///< Up for a sample; the wall's outward normal for a blocked trace.
    float distance = 0.0f;  ///< Metres from the query's source point to position.
    int mask = 0;           ///< Area bit of the polygon at position (1 << area); 0 when nothing was found.
    bool hit = false;       ///< Sample: a point was found. Trace: an edge blocked the line.
};

}  // namespace eng
