// Builds a tiled Detour navigation mesh from a build input with Recast:
// rasterise the triangles tile by tile, cut the carve volumes out of the
// walkable voxels, shrink the walkable area by the agent radius, then trace
// regions into polygons. Pure function of its input; no scene access.
#pragma once

#include <memory>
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

    static constexpr int kMaxTiles = 4096;  ///< Build boxes needing more tiles are refused.
};

}  // namespace eng
