// What one tile of a navigation mesh holds apart from its links (which name
// the neighbours' polygon ids and so change whenever a neighbour is rebuilt):
// vertices, polygons with their neighbours, flags and areas, and the detail
// mesh. Two builds of the same ground give equal shapes tile for tile.
#pragma once

#include <DetourNavMesh.h>

#include <vector>

namespace eng::test {

struct NavTileShape {
    std::vector<float> vertices;
    std::vector<int> polygons;  // per polygon: vertex count, (vertex, neighbour) pairs, flags, area
    std::vector<float> detailVertices;
    std::vector<int> detailTriangles;
    bool operator==(const NavTileShape&) const = default;
};

/// The shape of tile (tx, tz) (layer 0); empty when the mesh has no tile there.
inline NavTileShape ShapeOfTile(const dtNavMesh& mesh, int tx, int tz) {
    NavTileShape shape;
    const dtMeshTile* tile = mesh.getTileAt(tx, tz, 0);
    if (!tile || !tile->header) return shape;
    const dtMeshHeader& h = *tile->header;
    shape.vertices.assign(tile->verts, tile->verts + h.vertCount * 3);
    for (int i = 0; i < h.polyCount; ++i) {
        const dtPoly& poly = tile->polys[i];
        shape.polygons.push_back(poly.vertCount);
        for (int k = 0; k < poly.vertCount; ++k) {
            shape.polygons.push_back(poly.verts[k]);
            shape.polygons.push_back(poly.neis[k]);
        }
        shape.polygons.push_back(poly.flags);
        shape.polygons.push_back(poly.getArea());
    }
    shape.detailVertices.assign(tile->detailVerts, tile->detailVerts + h.detailVertCount * 3);
    shape.detailTriangles.assign(tile->detailTris, tile->detailTris + h.detailTriCount * 4);
    return shape;
}

}  // namespace eng::test
