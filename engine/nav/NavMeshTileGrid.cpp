/*
 * Maps between tile indices and world boxes, and finds the tiles a changed area affects. The
 * border widens each tile's reach, so an area near an edge can select tiles on both sides of it.
 */
#include "engine/nav/NavMeshTileGrid.h"

#include <algorithm>
#include <cmath>

namespace eng {

Bounds NavMeshTileGrid::TileBounds(int index) const {
    const Vector3 min{origin.x + static_cast<float>(TileX(index)) * tileWorld, minY,
                      origin.z + static_cast<float>(TileZ(index)) * tileWorld};
    return Bounds::FromMinMax(min, {min.x + tileWorld, maxY, min.z + tileWorld});
}

Bounds NavMeshTileGrid::TileReach(int index) const {
    Bounds reach = TileBounds(index);
    reach.Expand(Vector3{2.0f * border, 0.0f, 2.0f * border});
    return reach;
}

void NavMeshTileGrid::TilesReaching(const Bounds& area, std::vector<int>& out) const {
    // Written as a negation so that a NaN tile size is rejected too.
    if (tilesX <= 0 || tilesZ <= 0 || !(tileWorld > 0.0f)) return;
    const Vector3 lo = area.Min();
    const Vector3 hi = area.Max();
    if (!std::isfinite(lo.x) || !std::isfinite(lo.z) || !std::isfinite(hi.x) || !std::isfinite(hi.z)) return;
    // Tile t reads [origin + t * tileWorld - border, origin + (t + 1) * tileWorld + border].
    // Clamped as floats first: an area far outside the grid must not overflow the cast.
    const auto tile = [&](float at, int count) {
        // The clamp reaches one step past the grid on both sides, so an area wholly outside yields
        // an empty range instead of an edge tile.
        return static_cast<int>(std::clamp(std::floor(at / tileWorld), -1.0f, static_cast<float>(count)));
    };
    // With origin 0, tileWorld 10 and border 1, an area from x = 9.5 to 10.5 gives floor(0.85) = 0
    // and floor(1.15) = 1, so tiles 0 and 1.
    const int x0 = std::max(tile(lo.x - origin.x - border, tilesX), 0);
    const int x1 = std::min(tile(hi.x - origin.x + border, tilesX), tilesX - 1);
    const int z0 = std::max(tile(lo.z - origin.z - border, tilesZ), 0);
    const int z1 = std::min(tile(hi.z - origin.z + border, tilesZ), tilesZ - 1);
    for (int tz = z0; tz <= z1; ++tz) {
        for (int tx = x0; tx <= x1; ++tx)
            out.push_back(Index(tx, tz));
    }
}

}  // namespace eng
