// Builds a tiled Detour navigation mesh from a build input with Recast:
// rasterise the triangles tile by tile, cut the carve volumes out of the
// walkable voxels, shrink the walkable area by the agent radius, then trace
// regions into polygons. Pure function of its input; no scene access.
#pragma once

#include <memory>
#include <span>
#include <string_view>

#include "engine/nav/NavMeshBuildInput.h"
#include "engine/nav/NavMeshBuildSettings.h"
#include "engine/nav/NavMeshData.h"

namespace eng {

class NavMeshBaker {
public:
    /// The new mesh (possibly without tiles when nothing is walkable), or nullptr when Recast
    /// fails; failures are logged with `owner` (the builder's name). Settings are validated first.
    static std::unique_ptr<NavMeshData> Build(const NavMeshBuildInput& input,
                                              const NavMeshBuildSettings& settings, std::string_view owner);

    /// Rebuilds the listed tiles of mesh in place (indices on mesh.Grid()) from input, which must
    /// hold every source reaching them and the mesh's build box; the other tiles are left as they
    /// are, and a rebuilt tile is the one a full build of the same input makes. Polygon ids of a
    /// rebuilt tile change. A tile that fails to build keeps its old polygons (logged). False, with
    /// nothing changed, when the input's geometry leaves the heights the mesh was built over (only
    /// a full build can take it) or the box is unusable.
    static bool RebuildTiles(NavMeshData& mesh, const NavMeshBuildInput& input, std::span<const int> tiles,
                             std::string_view owner);

    static constexpr int kMaxTiles = 4096;  ///< Build boxes needing more tiles are refused.
};

}  // namespace eng
