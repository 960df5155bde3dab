// Where the tiles of one navigation mesh lie: square tiles over the ground
// plane of the build box, row by row from its minimum corner, and how far
// around each tile its build reads geometry (Recast's border). A change in
// the scene touches exactly the tiles whose reach it overlaps.
#pragma once

#include <vector>

#include "engine/math/Bounds.h"
#include "engine/math/Vector3.h"

namespace eng {

struct NavMeshTileGrid {
    Vector3 origin;          ///< World corner of tile (0, 0): the build box's minimum. [Units: m]
    float tileWorld = 0.0f;  ///< Side of one tile. [Limit: > 0] [Units: m]
    float border = 0.0f;  ///< Distance around a tile whose geometry its build reads. [Limit: >= 0] [Units: m]
    int tilesX = 0;       ///< Tiles along world x. [Limit: >= 0]
    int tilesZ = 0;       ///< Tiles along world z. [Limit: >= 0]
    float minY = 0.0f;    ///< Lowest height the tiles' voxels cover. [Units: m]
    float maxY = 0.0f;    ///< Highest height the tiles' voxels cover. [Limit: >= minY] [Units: m]

    int TileCount() const { return tilesX * tilesZ; }
    /// Index of tile (tx, tz): tz * tilesX + tx.
    int Index(int tx, int tz) const { return tz * tilesX + tx; }
    int TileX(int index) const { return index % tilesX; }
    int TileZ(int index) const { return index / tilesX; }
    /// The tile itself, over the voxels' height range.
    Bounds TileBounds(int index) const;
    /// The tile widened by the border: what its build reads.
    Bounds TileReach(int index) const;
    /// Appends (in index order) every tile whose reach overlaps area on the ground plane.
    void TilesReaching(const Bounds& area, std::vector<int>& out) const;
};

}  // namespace eng
