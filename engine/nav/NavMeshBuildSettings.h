// The knobs of one navigation-mesh build: the agent the walkable area is made
// for and the voxel resolution Recast works at. Authored on NavMeshBuilder.
#pragma once

#include <string_view>

#include "engine/core/ClampLog.h"
#include "engine/core/Fields.h"

namespace eng {

struct NavMeshBuildSettings {
    /// Kept clear of walls and carved obstacles. [Limit: 0..5] [Units: m]
    float agentRadius = 0.35f;
    /// Head room an agent needs. [Limit: 0.1..10] [Units: m]
    float agentHeight = 1.8f;
    /// Step an agent walks up. [Limit: 0..5] [Units: m]
    float agentClimb = 0.4f;
    /// Steeper ground is not walkable. [Limit: 0..89] [Units: degrees]
    float agentSlope = 45.0f;
    /// Voxel size across the ground. [Limit: 0.05..1] [Units: m]
    float cellSize = 0.15f;
    /// Voxel size upwards; the mesh floats up to this above the ground. [Limit: 0.02..1] [Units: m]
    float cellHeight = 0.05f;
    /// Voxels along one side of a tile. [Limit: 16..512] [Units: voxels]
    int tileSize = 64;
    /// Isolated walkable patches smaller than this are dropped. [Limit: 0..1e6] [Units: m²]
    float minRegionArea = 1.0f;

    void Reflect(Fields& f) {
        f("agentRadius", agentRadius);
        f("agentHeight", agentHeight);
        f("agentClimb", agentClimb);
        f("agentSlope", agentSlope);
        f("cellSize", cellSize);
        f("cellHeight", cellHeight);
        f("tileSize", tileSize);
        f("minRegionArea", minRegionArea);
    }

    bool operator==(const NavMeshBuildSettings&) const = default;

    /// A copy with every value inside its limits; each value that had to be clamped is reported
    /// as a warning naming `owner` and the field, once per field for the log's object.
    NavMeshBuildSettings Validated(std::string_view owner, ClampLog& log) const;
    /// The same for a caller with no object to remember the reports: each call reports again.
    NavMeshBuildSettings Validated(std::string_view owner) const;
};

}  // namespace eng
