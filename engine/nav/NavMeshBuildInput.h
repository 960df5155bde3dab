// Everything one navigation-mesh build consumes, in world space: the box to
// build in, the candidate walkable triangles and the volumes carved out of
// the walkable area. NavMeshBuilder fills it from the scene; tests and tools
// may fill it by hand.
#pragma once

#include <vector>

#include "engine/math/Bounds.h"
#include "engine/math/Vector3.h"

namespace eng {

/// A prism cut out of the walkable area: a convex footprint on the ground
/// plane extruded between two heights. Recast widens it by the agent radius.
struct NavMeshCarveVolume {
    std::vector<Vector3>
        footprint;      ///< Convex polygon, world x/z (y unused), either winding. [Limit: >= 3 points]
    float minY = 0.0f;  ///< Lowest floor height (world) the cut reaches.
    float maxY = 0.0f;  ///< Highest floor height (world) the cut reaches. [Limit: >= minY]
};

struct NavMeshBuildInput {
    Bounds bounds;                  ///< World box the mesh is built inside; triangles beyond it are clipped.
    std::vector<Vector3> vertices;  ///< World positions of the triangle corners.
    std::vector<int>
        indices;  ///< Three per triangle into vertices; front faces wound clockwise seen from outside.
    std::vector<NavMeshCarveVolume> carves;

    /// Appends a box's six faces (world-aligned, front faces outward) as triangles.
    void AddBox(const Bounds& box);
    void Clear() {
        vertices.clear();
        indices.clear();
        carves.clear();
    }
};

}  // namespace eng
