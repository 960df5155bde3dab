// Queries on the current navigation mesh (the one the last build installed).
// Without a mesh, samples and paths fail and every trace counts as blocked.
#pragma once

#include "engine/math/Vector3.h"
#include "engine/nav/NavMeshHit.h"
#include "engine/nav/NavMeshPath.h"

namespace eng {

class NavMeshData;

class NavMesh {
public:
    static constexpr int AllAreas = -1;     ///< Area mask accepting every area.
    static constexpr int WalkableArea = 0;  ///< The area id of ordinary ground (mask bit 1 << 0).

    /// The mesh point nearest to source within maxDistance metres; false (hit.hit false) when none.
    static bool SamplePosition(Vector3 source, NavMeshHit& hit, float maxDistance, int areaMask = AllAreas);
    /// Walks the mesh from `from` towards `to`; true when an edge blocks the way (or `from` is
    /// off the mesh), with hit.position where it stopped.
    static bool Raycast(Vector3 from, Vector3 to, NavMeshHit& hit, int areaMask = AllAreas);
    /// The corners of a path; false and Invalid when no path exists. Partial paths return true.
    static bool CalculatePath(Vector3 from, Vector3 to, int areaMask, NavMeshPath& path);

    /// The current mesh of the current engine, or nullptr.
    static NavMeshData* Current();
};

}  // namespace eng
