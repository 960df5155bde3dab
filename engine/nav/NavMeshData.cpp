/*
 * Answers nearest-point, line-trace and path questions over one built Detour mesh, and owns both
 * the mesh and the query object that searches it. Samples, traces and path searches first snap
 * their world points to polygons through FindNearestPoly, then pass those references on to Detour
 * and turn the result back into engine types. The area mask takes part in these searches as a
 * polygon-flag filter. Corridors and corners land in member buffers that the queries share, so a
 * later trace or path overwrites what an earlier one left there.
 */
#include "engine/nav/NavMeshData.h"

#include "engine/nav/DetourVectors.h"

#include <DetourCommon.h>
#include <DetourNavMeshQuery.h>

#include <algorithm>
#include <cfloat>
#include <cmath>

#include "engine/core/Log.h"

namespace eng {
namespace {

using detour::Finite;
using detour::Ptr;
using detour::ToVector;

// Enough for A* over a whole playfield of a few thousand polygons.
constexpr int kQueryNodes = 4096;

// Visits every polygon overlapping the query box and keeps the one whose
// closest point is nearest by true 3D distance; Detour's own nearest-polygon
// query prefers polygons under the point, which misjudges distance limits.
class NearestPolygon final : public dtPolyQuery {
public:
    // Keeps the center pointer without copying the floats, so they must outlive the search.
    NearestPolygon(const dtNavMeshQuery& query, const float* center) : _query(query), _center(center) {}

    // Detour may hand over the polygons in several batches, so the best match carries over between
    // calls. The strict comparison keeps the first of two equally near polygons, and one whose
    // closest point cannot be computed is passed over.
    void process(const dtMeshTile*, dtPoly**, dtPolyRef* refs, int count) override {
        for (int i = 0; i < count; ++i) {
            float closest[3];
            if (dtStatusFailed(_query.closestPointOnPoly(refs[i], _center, closest, nullptr))) continue;
            const float d = dtVdistSqr(_center, closest);
            if (d < _bestSqr) {
                _bestSqr = d;
                _best = refs[i];
                dtVcopy(_point, closest);
            }
        }
    }

    dtPolyRef Best() const { return _best; }
    Vector3 Point() const { return ToVector(_point); }

private:
    const dtNavMeshQuery& _query;
    const float* _center;
    float _bestSqr = FLT_MAX;
    dtPolyRef _best = 0;
    float _point[3] = {0, 0, 0};
};

// Gives the area as a single bit, so area 3 becomes 8; a reference the mesh does not know gives 0.
int AreaMaskOf(const dtNavMesh& mesh, dtPolyRef ref) {
    const dtMeshTile* tile = nullptr;
    const dtPoly* poly = nullptr;
    if (dtStatusFailed(mesh.getTileAndPolyByRef(ref, &tile, &poly))) return 0;
    return 1 << poly->getArea();
}

}  // namespace

// A polygon passes when it shares at least one flag bit with the mask: 5 (binary 101) lets through
// areas 0 and 2, and 0 lets through nothing. Detour's flags are 16 bits wide, so higher mask bits
// are dropped and -1 becomes 0xffff.
void SetAreaFilter(dtQueryFilter& filter, int areaMask) {
    filter.setIncludeFlags(static_cast<unsigned short>(areaMask & 0xffff));
    filter.setExcludeFlags(0);
}

// Detour allocates through its own functions, so its objects must go back through the matching
// free call, not through delete.
void NavMeshData::MeshDeleter::operator()(dtNavMesh* mesh) const {
    dtFreeNavMesh(mesh);
}
void NavMeshData::QueryDeleter::operator()(dtNavMeshQuery* query) const {
    dtFreeNavMeshQuery(query);
}

// Owns the mesh from the call on, so a failed return frees it too. The query stores a raw pointer
// to the mesh; moving the unique_ptr afterwards does not move the mesh itself, so that pointer
// stays valid. A null mesh returns nullptr without a log line.
std::unique_ptr<NavMeshData> NavMeshData::Create(MeshPtr mesh, const NavMeshBuildSettings& settings,
                                                 const Bounds& bounds, const NavMeshTileGrid& grid) {
    if (!mesh) return nullptr;
    std::unique_ptr<dtNavMeshQuery, QueryDeleter> query(dtAllocNavMeshQuery());
    if (!query || dtStatusFailed(query->init(mesh.get(), kQueryNodes))) {
        Log::Error("NavMesh: cannot set up the query of a new navigation mesh");
        return nullptr;
    }
    return std::unique_ptr<NavMeshData>(
        new NavMeshData(std::move(mesh), std::move(query), settings, bounds, grid));
}

// The scratch buffers get their full size here because Detour writes into them through raw
// pointers, with these same constants as limits.
NavMeshData::NavMeshData(MeshPtr mesh, std::unique_ptr<dtNavMeshQuery, QueryDeleter> query,
                         const NavMeshBuildSettings& settings, const Bounds& bounds,
                         const NavMeshTileGrid& grid)
    : _mesh(std::move(mesh)),
      _query(std::move(query)),
      _settings(settings),
      _bounds(bounds),
      _grid(grid),
      _polygons(kMaxPathPolygons),
      _straight(kMaxPathCorners * 3),
      _straightFlags(kMaxPathCorners),
      _straightRefs(kMaxPathCorners) {}

// Members are destroyed in reverse order of declaration, so the query goes before the mesh it
// points into.
NavMeshData::~NavMeshData() = default;

int NavMeshData::TileCount() const {
    int count = 0;
    // The const reference selects Detour's public getTile; the non-const overload is private.
    const dtNavMesh& mesh = *_mesh;
    for (int i = 0; i < mesh.getMaxTiles(); ++i) {
        const dtMeshTile* tile = mesh.getTile(i);
        // getMaxTiles counts slots, not tiles in use; a slot without a header is empty.
        if (tile && tile->header) ++count;
    }
    return count;
}

int NavMeshData::PolygonCount() const {
    int count = 0;
    const dtNavMesh& mesh = *_mesh;
    for (int i = 0; i < mesh.getMaxTiles(); ++i) {
        const dtMeshTile* tile = mesh.getTile(i);
        if (tile && tile->header) count += tile->header->polyCount;
    }
    return count;
}

// The four-cell floor matters for thin agents: radius 0.1 with cells of 0.2 gives 0.8 instead of
// 0.2, while radius 0.5 with the same cells gives 1.0.
Vector3 NavMeshData::PointQueryExtents() const {
    const float across = std::max(2.0f * _settings.agentRadius, 4.0f * _settings.cellSize);
    return {across, _settings.agentHeight, across};
}

// Writes nearest only when a polygon is found, so callers must check the returned reference before
// using the point.
dtPolyRef NavMeshData::FindNearestPoly(Vector3 p, Vector3 halfExtents, int areaMask, Vector3& nearest) const {
    if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z)) return 0;
    dtQueryFilter filter;
    SetAreaFilter(filter, areaMask);
    NearestPolygon search(*_query, Ptr(p));
    if (dtStatusFailed(_query->queryPolygons(Ptr(p), Ptr(halfExtents), &filter, &search))) return 0;
    if (search.Best()) nearest = search.Point();
    return search.Best();
}

// The search box is a cube, which the later distance test trims to a sphere: with maxDistance 1, a
// nearest point 0.9 away on both x and z lies in the cube but 1.27 away, and is refused. On
// failure hit keeps source as its position and 0 as its mask.
bool NavMeshData::SamplePosition(Vector3 source, float maxDistance, int areaMask, NavMeshHit& hit) {
    hit = NavMeshHit{};
    hit.position = source;
    // Written as a negation so that NaN is refused along with zero and negative distances.
    if (!(maxDistance > 0.0f) || !std::isfinite(maxDistance)) return false;
    Vector3 nearest;
    const dtPolyRef ref = FindNearestPoly(source, {maxDistance, maxDistance, maxDistance}, areaMask, nearest);
    if (!ref) return false;
    const float distance = Vector3::Distance(source, nearest);
    if (distance > maxDistance) return false;
    hit.position = nearest;
    hit.normal = Vector3::Up();
    hit.distance = distance;
    hit.mask = AreaMaskOf(*_mesh, ref);
    hit.hit = true;
    return true;
}

// hit starts out as blocked at from, and the early returns leave it so: a start off the mesh, a
// target that is not finite or a failed Detour call reads as a wall at distance 0.
bool NavMeshData::Raycast(Vector3 from, Vector3 to, int areaMask, NavMeshHit& hit) {
    hit = NavMeshHit{};
    hit.position = from;
    hit.hit = true;
    Vector3 start;
    const dtPolyRef startRef = FindNearestPoly(from, PointQueryExtents(), areaMask, start);
    if (!startRef || !std::isfinite(to.x) || !std::isfinite(to.y) || !std::isfinite(to.z)) return true;

    dtQueryFilter filter;
    SetAreaFilter(filter, areaMask);
    dtRaycastHit ray{};
    ray.path = _polygons.data();
    ray.maxPath = kMaxPathPolygons;
    if (dtStatusFailed(_query->raycast(startRef, Ptr(start), Ptr(to), &filter, 0, &ray))) return true;

    // Detour sets t to FLT_MAX when the ray reaches its end; otherwise t is the fraction of the
    // way to the wall, so 0.4 on a 10 m trace stops 4 m along.
    const bool blocked = ray.t != FLT_MAX;
    Vector3 end = blocked ? Vector3::LerpUnclamped(start, to, ray.t) : to;
    const dtPolyRef last = ray.pathCount > 0 ? ray.path[ray.pathCount - 1] : startRef;
    float height = end.y;
    // The trace runs in the ground plane, so the interpolated y can lie above or below the
    // surface. It is kept when the polygon has no height at this spot.
    if (dtStatusSucceed(_query->getPolyHeight(last, Ptr(end), &height))) end.y = height;

    hit.position = end;
    hit.distance = Vector3::Distance(from, end);
    hit.mask = AreaMaskOf(*_mesh, last);
    hit.hit = blocked;
    hit.normal = Vector3::Zero();
    if (blocked) {
        // Facing back along the trace, whichever way round the edge was wound.
        hit.normal = ToVector(ray.hitNormal);
        if (Vector3::Dot(hit.normal, to - start) > 0.0f) hit.normal = -hit.normal;
    }
    return blocked;
}

// Fills _straight with three floats per corner and returns the corner count, or 0 for an empty
// corridor or a Detour failure. A path with more than kMaxPathCorners corners still succeeds, cut
// off at that many.
int NavMeshData::FindStraight(Vector3 start, Vector3 end, const dtPolyRef* polygons, int count) {
    int n = 0;
    if (count <= 0 || !polygons ||
        dtStatusFailed(_query->findStraightPath(Ptr(start), Ptr(end), polygons, count, _straight.data(),
                                                _straightFlags.data(), _straightRefs.data(), &n,
                                                kMaxPathCorners))) {
        return 0;
    }
    return n;
}

bool NavMeshData::StraightPath(Vector3 start, Vector3 end, const dtPolyRef* polygons, int count,
                               std::vector<Vector3>& corners) {
    corners.clear();
    const int n = FindStraight(start, end, polygons, count);
    for (int i = 0; i < n; ++i)
        corners.push_back(ToVector(&_straight[i * 3]));
    return n > 0;
}

float NavMeshData::StraightPathLength(Vector3 start, Vector3 end, const dtPolyRef* polygons, int count) {
    const int n = FindStraight(start, end, polygons, count);
    if (n == 0) return -1.0f;
    // Detour pulls the first corner onto the corridor's first polygon, so the stretch from the
    // given start to that corner is added separately.
    float length = dtVdist(Ptr(start), &_straight[0]);
    for (int i = 1; i < n; ++i)
        length += dtVdist(&_straight[(i - 1) * 3], &_straight[i * 3]);
    return length;
}

// Works in two stages: findPath yields a corridor of polygons, then StraightPath pulls it tight
// into corners. StraightPath reads _polygons without writing it, so no other trace or path query
// may come between the two.
bool NavMeshData::CalculatePath(Vector3 from, Vector3 to, int areaMask, NavMeshPath& path) {
    path.ClearCorners();
    Vector3 start;
    Vector3 end;
    const Vector3 extents = PointQueryExtents();
    const dtPolyRef startRef = FindNearestPoly(from, extents, areaMask, start);
    const dtPolyRef endRef = FindNearestPoly(to, extents, areaMask, end);
    if (!startRef || !endRef) return false;

    dtQueryFilter filter;
    SetAreaFilter(filter, areaMask);
    int count = 0;
    const dtStatus status = _query->findPath(startRef, endRef, Ptr(start), Ptr(end), &filter,
                                             _polygons.data(), &count, kMaxPathPolygons);
    if (dtStatusFailed(status) || count == 0) return false;

    // Detour succeeds even when the goal is out of reach and returns the corridor to the nearest
    // polygon it found; a corridor longer than the buffer is cut short as well. In both cases the
    // last polygon is not endRef.
    const bool partial = _polygons[count - 1] != endRef;
    if (partial) {
        // The closest point of the last polygon reached, as a walker would stop there.
        float closest[3];
        if (dtStatusFailed(_query->closestPointOnPoly(_polygons[count - 1], Ptr(end), closest, nullptr)))
            return false;
        end = ToVector(closest);
    }
    if (!StraightPath(start, end, _polygons.data(), count, path.corners)) return false;
    path.status = partial ? NavMeshPathStatus::Partial : NavMeshPathStatus::Complete;
    return true;
}

}  // namespace eng
