// One built navigation mesh (a tiled Detour mesh) and the queries over it:
// nearest-point samples, line traces and paths. Made by NavMeshBaker; the
// current one is held by NavMeshSystem and reached through NavMesh.
// Queries reuse internal buffers, so one NavMeshData serves one thread.
#pragma once

#include <DetourNavMesh.h>

#include <memory>
#include <vector>

#include "engine/math/Bounds.h"
#include "engine/math/Vector3.h"
#include "engine/nav/NavMeshBuildSettings.h"
#include "engine/nav/NavMeshHit.h"
#include "engine/nav/NavMeshPath.h"
#include "engine/nav/NavMeshTileGrid.h"

class dtNavMeshQuery;
class dtQueryFilter;

namespace eng {

class NavMeshData {
public:
    struct MeshDeleter {
        void operator()(dtNavMesh* mesh) const;
    };
    struct QueryDeleter {
        void operator()(dtNavMeshQuery* query) const;
    };
    using MeshPtr = std::unique_ptr<dtNavMesh, MeshDeleter>;

    static constexpr int kMaxPathPolygons = 1024;  ///< Longest polygon corridor a path query returns.
    static constexpr int kMaxPathCorners = 256;    ///< Most corners a path query returns.

    /// Takes a Detour mesh with its tiles added, laid out as grid; nullptr when the query cannot be
    /// set up (logged).
    static std::unique_ptr<NavMeshData> Create(MeshPtr mesh, const NavMeshBuildSettings& settings,
                                               const Bounds& bounds, const NavMeshTileGrid& grid);
    ~NavMeshData();
    NavMeshData(const NavMeshData&) = delete;
    NavMeshData& operator=(const NavMeshData&) = delete;

    /// The mesh point nearest to source within maxDistance metres (a sphere). False when none.
    bool SamplePosition(Vector3 source, float maxDistance, int areaMask, NavMeshHit& hit);
    /// Walks the mesh surface from `from` towards `to` (in the ground plane). True when an edge
    /// blocks it, or when `from` is not on the mesh; hit.position is where it stopped (`to`,
    /// at mesh height, when not blocked).
    bool Raycast(Vector3 from, Vector3 to, int areaMask, NavMeshHit& hit);
    /// Fills path with the corners from `from` to `to`; false (Invalid) when either end is not on
    /// the mesh. Partial when the polygon reached is not the one holding the target.
    bool CalculatePath(Vector3 from, Vector3 to, int areaMask, NavMeshPath& path);

    /// Nearest polygon to p inside the box p ± halfExtents by true distance; 0 when none.
    dtPolyRef FindNearestPoly(Vector3 p, Vector3 halfExtents, int areaMask, Vector3& nearest) const;
    /// How far from a path end, agent position or destination the mesh is looked for: two agent
    /// radii across and one agent height up and down.
    Vector3 PointQueryExtents() const;
    /// Corners of the straight path through a polygon corridor; false when Detour rejects it.
    bool StraightPath(Vector3 start, Vector3 end, const dtPolyRef* polygons, int count,
                      std::vector<Vector3>& corners);
    /// Metres along that straight path without storing it; negative when Detour rejects it.
    float StraightPathLength(Vector3 start, Vector3 end, const dtPolyRef* polygons, int count);

    dtNavMesh& Mesh() { return *_mesh; }
    dtNavMeshQuery& Query() { return *_query; }
    const NavMeshBuildSettings& Settings() const { return _settings; }
    const Bounds& BuildBounds() const { return _bounds; }
    /// Where its tiles lie; tiles are rebuilt in place on this grid (NavMeshBaker::RebuildTiles).
    const NavMeshTileGrid& Grid() const { return _grid; }
    int TileCount() const;
    int PolygonCount() const;

private:
    int FindStraight(Vector3 start, Vector3 end, const dtPolyRef* polygons, int count);
    NavMeshData(MeshPtr mesh, std::unique_ptr<dtNavMeshQuery, QueryDeleter> query,
                const NavMeshBuildSettings& settings, const Bounds& bounds, const NavMeshTileGrid& grid);

    MeshPtr _mesh;
    std::unique_ptr<dtNavMeshQuery, QueryDeleter> _query;
    NavMeshBuildSettings _settings;
    Bounds _bounds;
    NavMeshTileGrid _grid;
    std::vector<dtPolyRef> _polygons;  // scratch corridor of the last query
    std::vector<float> _straight;      // scratch corners, xyz each
    std::vector<unsigned char> _straightFlags;
    std::vector<dtPolyRef> _straightRefs;
};

/// The Detour filter for an area mask: polygon flags carry 1 << area.
void SetAreaFilter(dtQueryFilter& filter, int areaMask);

}  // namespace eng
