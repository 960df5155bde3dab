// The knobs of one navigation-mesh build: the agent the walkable area is made
// for and the voxel resolution Recast works at. Authored on NavMeshBuilder.
#pragma once

#include <string_view>

#include "engine/core/Fields.h"

namespace eng {

struct NavMeshBuildSettings {
    float agentRadius = 0.35f;  ///< Metres kept clear of walls and carved obstacles. [Limit: 0..5]
    float agentHeight = 1.8f;   ///< Metres of head room an agent needs. [Limit: 0.1..10]
    float agentClimb = 0.4f;    ///< Metres of step an agent walks up. [Limit: 0..5]
    float agentSlope = 45.0f;   ///< Degrees; steeper ground is not walkable. [Limit: 0..89]
    float cellSize = 0.15f;     ///< Metres per voxel across the ground. [Limit: 0.05..1]
    float cellHeight =
        0.05f;  ///< Metres per voxel upwards; the mesh floats up to this above the ground. [Limit: 0.02..1]
    int tileSize = 64;  ///< Voxels along one side of a tile. [Limit: 16..512]
    float minRegionArea =
        1.0f;  ///< Square metres; isolated walkable patches smaller than this are dropped. [Limit: >= 0]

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

    /// A copy with every value inside its limits; each value that had to be
    /// clamped is logged as an error naming `owner` and the field.
    NavMeshBuildSettings Validated(std::string_view owner) const;
};

}  // namespace eng
