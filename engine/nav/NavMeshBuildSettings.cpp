/*
 * Brings authored nav-mesh settings into the ranges the bake can work with, on a copy, so the
 * values entered on the builder stay as they were.
 */
#include "engine/nav/NavMeshBuildSettings.h"

namespace eng {

NavMeshBuildSettings NavMeshBuildSettings::Validated(std::string_view owner, ClampLog& log) const {
    NavMeshBuildSettings s = *this;
    s.agentRadius = log.Clamp(owner, "nav-mesh setting agentRadius", s.agentRadius, 0.0f, 5.0f);
    s.agentHeight = log.Clamp(owner, "nav-mesh setting agentHeight", s.agentHeight, 0.1f, 10.0f);
    s.agentClimb = log.Clamp(owner, "nav-mesh setting agentClimb", s.agentClimb, 0.0f, 5.0f);
    s.agentSlope = log.Clamp(owner, "nav-mesh setting agentSlope", s.agentSlope, 0.0f, 89.0f);
    // The lower limits of both voxel sizes stay above zero because the baker divides by them:
    // radius 0.35 over cellSize 0.15 gives 2.33, rounded up to 3 voxels.
    s.cellSize = log.Clamp(owner, "nav-mesh setting cellSize", s.cellSize, 0.05f, 1.0f);
    s.cellHeight = log.Clamp(owner, "nav-mesh setting cellHeight", s.cellHeight, 0.02f, 1.0f);
    s.tileSize = log.Clamp(owner, "nav-mesh setting tileSize", s.tileSize, 16, 512);
    s.minRegionArea = log.Clamp(owner, "nav-mesh setting minRegionArea", s.minRegionArea, 0.0f, 1.0e6f);
    return s;
}

NavMeshBuildSettings NavMeshBuildSettings::Validated(std::string_view owner) const {
    ClampLog once;
    return Validated(owner, once);
}

}  // namespace eng
