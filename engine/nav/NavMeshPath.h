// A path found on the navigation mesh: the corner points of the straight
// path from the start to the end (or to the reachable point nearest the end).
// Reused between queries: its corner storage keeps its capacity.
#pragma once

#include <vector>

#include "engine/math/Vector3.h"

namespace eng {

enum class NavMeshPathStatus {
    Complete,  ///< The path ends at the target.
    Partial,   ///< The target cannot be reached; the path ends at the closest reachable point.
    Invalid,   ///< No path: the start or the target is not on the mesh.
};

struct NavMeshPath {
    NavMeshPathStatus status = NavMeshPathStatus::Invalid;
    std::vector<Vector3> corners;  ///< First = start on the mesh, last = end; empty when Invalid.

    void ClearCorners() {
        corners.clear();
        status = NavMeshPathStatus::Invalid;
    }
    /// Metres along the corners.
    float Length() const;
};

}  // namespace eng
