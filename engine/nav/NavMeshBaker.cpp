#include "engine/nav/NavMeshBaker.h"

#include "engine/core/Failure.h"
#include "engine/nav/DetourVectors.h"

#include <DetourNavMeshBuilder.h>
#include <Recast.h>

#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <string>
#include <vector>

#include "engine/core/Log.h"

namespace eng {
namespace {

using detour::Finite;
using detour::Ptr;
using detour::ToVector;

// Recast tuning that is not exposed as a setting; values from Recast's own
// recommendations for character-sized agents.
constexpr float kMaxEdgeLength = 12.0f;          // metres of a polygon edge along a wall
constexpr float kMaxSimplificationError = 1.3f;  // voxels a simplified contour may stray
constexpr int kMergeRegionCells = 400;           // regions below this many voxels merge into neighbours
constexpr int kMaxVertsPerPoly = DT_VERTS_PER_POLYGON;
constexpr float kDetailSampleCells = 6.0f;    // detail height samples every this many voxels
constexpr float kDetailMaxErrorCells = 1.0f;  // detail surface may deviate this many voxel heights

// Area ids on Detour polygons; flags carry 1 << area for the query filters.
constexpr unsigned char kWalkableArea = 0;

// Routes Recast's warnings and errors into the engine log.
class BuildContext final : public rcContext {
public:
    explicit BuildContext(std::string_view owner) : rcContext(true), _owner(owner) { enableTimer(false); }

protected:
    void doLog(const rcLogCategory category, const char* msg, const int len) override {
        if (category == RC_LOG_PROGRESS) return;
        const std::string text =
            _owner + ": Recast: " + std::string(msg, static_cast<size_t>(std::max(len, 0)));
        if (category == RC_LOG_ERROR) {
            Log::Error(text);
        } else {
            Log::Warning(text);
        }
    }

private:
    std::string _owner;
};

// unique_ptr deleter calling one of Recast's free functions.
template <auto Free>
struct RecastFree {
    template <class T>
    void operator()(T* p) const {
        Free(p);
    }
};
template <class T, auto Free>
using RecastPtr = std::unique_ptr<T, RecastFree<Free>>;

// What every tile shares: the validated settings turned into voxel units,
// the triangles as flat arrays with their walkable flags and boxes.
struct Job {
    NavMeshBuildSettings settings;
    rcConfig config{};
    const float* vertices = nullptr;
    int vertexCount = 0;
    std::vector<int> triangles;                       // indices, three per triangle
    std::vector<unsigned char> areas;                 // one per triangle
    std::vector<float> triangleBounds;                // minX, minZ, maxX, maxZ per triangle
    std::vector<std::vector<float>> carveFootprints;  // xyz per corner
    std::vector<const NavMeshCarveVolume*> carves;
    float minY = 0;
    float maxY = 0;
};

struct TileData {
    unsigned char* data = nullptr;
    int size = 0;
};

// Builds one tile; an empty tile (nothing walkable) gives {nullptr, 0} and true.
bool BuildTile(BuildContext& ctx, const Job& job, int tx, int ty, const float* origin, TileData& out) {
    rcConfig cfg = job.config;
    const float tileWorld = static_cast<float>(cfg.tileSize) * cfg.cs;
    cfg.bmin[0] = origin[0] + static_cast<float>(tx) * tileWorld;
    cfg.bmin[1] = job.minY;
    cfg.bmin[2] = origin[2] + static_cast<float>(ty) * tileWorld;
    cfg.bmax[0] = cfg.bmin[0] + tileWorld;
    cfg.bmax[1] = job.maxY;
    cfg.bmax[2] = cfg.bmin[2] + tileWorld;
    // The border lets neighbouring tiles agree on their shared edge.
    const float border = static_cast<float>(cfg.borderSize) * cfg.cs;
    cfg.bmin[0] -= border;
    cfg.bmin[2] -= border;
    cfg.bmax[0] += border;
    cfg.bmax[2] += border;

    RecastPtr<rcHeightfield, rcFreeHeightField> solid(rcAllocHeightfield());
    if (!solid ||
        !rcCreateHeightfield(&ctx, *solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch))
        return false;

    std::vector<int> tileTris;
    std::vector<unsigned char> tileAreas;
    const int triangleCount = static_cast<int>(job.areas.size());
    for (int i = 0; i < triangleCount; ++i) {
        const float* b = &job.triangleBounds[static_cast<size_t>(i) * 4];
        if (b[2] < cfg.bmin[0] || b[0] > cfg.bmax[0] || b[3] < cfg.bmin[2] || b[1] > cfg.bmax[2]) continue;
        tileTris.insert(tileTris.end(), &job.triangles[static_cast<size_t>(i) * 3],
                        &job.triangles[static_cast<size_t>(i) * 3] + 3);
        tileAreas.push_back(job.areas[static_cast<size_t>(i)]);
    }
    if (tileAreas.empty()) return true;
    if (!rcRasterizeTriangles(&ctx, job.vertices, job.vertexCount, tileTris.data(), tileAreas.data(),
                              static_cast<int>(tileAreas.size()), *solid, cfg.walkableClimb))
        return false;

    rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *solid);
    rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid);
    rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *solid);

    RecastPtr<rcCompactHeightfield, rcFreeCompactHeightfield> chf(rcAllocCompactHeightfield());
    if (!chf || !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid, *chf))
        return false;
    solid.reset();

    // Carving before erosion: the erosion then keeps agents a radius away
    // from carved volumes exactly as it does from walls.
    for (size_t i = 0; i < job.carves.size(); ++i) {
        const std::vector<float>& verts = job.carveFootprints[i];
        rcMarkConvexPolyArea(&ctx, verts.data(), static_cast<int>(verts.size() / 3), job.carves[i]->minY,
                             job.carves[i]->maxY, RC_NULL_AREA, *chf);
    }
    if (!rcErodeWalkableArea(&ctx, cfg.walkableRadius, *chf)) return false;
    if (!rcBuildDistanceField(&ctx, *chf)) return false;
    if (!rcBuildRegions(&ctx, *chf, cfg.borderSize, cfg.minRegionArea, cfg.mergeRegionArea)) return false;

    RecastPtr<rcContourSet, rcFreeContourSet> contours(rcAllocContourSet());
    if (!contours || !rcBuildContours(&ctx, *chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *contours))
        return false;
    if (contours->nconts == 0) return true;

    RecastPtr<rcPolyMesh, rcFreePolyMesh> poly(rcAllocPolyMesh());
    if (!poly || !rcBuildPolyMesh(&ctx, *contours, cfg.maxVertsPerPoly, *poly)) return false;
    RecastPtr<rcPolyMeshDetail, rcFreePolyMeshDetail> detail(rcAllocPolyMeshDetail());
    if (!detail ||
        !rcBuildPolyMeshDetail(&ctx, *poly, *chf, cfg.detailSampleDist, cfg.detailSampleMaxError, *detail))
        return false;
    if (poly->npolys == 0) return true;
    if (poly->nverts >= 0xffff) {
        ctx.log(RC_LOG_ERROR, "tile (%d, %d) has too many vertices (%d)", tx, ty, poly->nverts);
        return false;
    }

    for (int i = 0; i < poly->npolys; ++i) {
        if (poly->areas[i] == RC_WALKABLE_AREA) poly->areas[i] = kWalkableArea;
        poly->flags[i] = static_cast<unsigned short>(1u << poly->areas[i]);
    }

    dtNavMeshCreateParams params{};
    params.verts = poly->verts;
    params.vertCount = poly->nverts;
    params.polys = poly->polys;
    params.polyAreas = poly->areas;
    params.polyFlags = poly->flags;
    params.polyCount = poly->npolys;
    params.nvp = poly->nvp;
    params.detailMeshes = detail->meshes;
    params.detailVerts = detail->verts;
    params.detailVertsCount = detail->nverts;
    params.detailTris = detail->tris;
    params.detailTriCount = detail->ntris;
    params.walkableHeight = job.settings.agentHeight;
    params.walkableRadius = job.settings.agentRadius;
    params.walkableClimb = job.settings.agentClimb;
    params.tileX = tx;
    params.tileY = ty;
    params.tileLayer = 0;
    rcVcopy(params.bmin, poly->bmin);
    rcVcopy(params.bmax, poly->bmax);
    params.cs = cfg.cs;
    params.ch = cfg.ch;
    params.buildBvTree = true;
    if (!dtCreateNavMeshData(&params, &out.data, &out.size)) {
        ctx.log(RC_LOG_ERROR, "tile (%d, %d): Detour rejected the polygon data", tx, ty);
        return false;
    }
    return true;
}

int NextPowerOfTwo(int v) {
    int p = 1;
    while (p < v)
        p <<= 1;
    return p;
}

int Log2(int v) {
    int r = 0;
    while ((1 << (r + 1)) <= v)
        ++r;
    return r;
}

// The triangles of input turned into the job's flat arrays, their walkable flags and boxes, the
// carve footprints and the voxel configuration of settings (validated). False when the build box
// is empty or not finite. geometry is the height range of the usable triangles (empty: lo > hi).
bool Prepare(BuildContext& ctx, const NavMeshBuildInput& input, const NavMeshBuildSettings& settings,
             const std::string& who, Job& job, float& geometryMinY, float& geometryMaxY) {
    job.settings = settings;
    const NavMeshBuildSettings& s = job.settings;
    const Bounds& box = input.bounds;
    if (!Finite(box.center) || !Finite(box.extents) || box.extents.x <= 0 || box.extents.z <= 0) {
        Fail(who, "nav-mesh build box is empty or not finite", "nothing built");
        return false;
    }

    // Triangles: drop those with a bad index or a non-finite corner, so one
    // broken source cannot sink the whole build.
    const int vertexCount = static_cast<int>(input.vertices.size());
    geometryMinY = INFINITY;
    geometryMaxY = -INFINITY;
    int dropped = 0;
    for (size_t t = 0; t + 2 < input.indices.size(); t += 3) {
        const int* tri = &input.indices[t];
        bool ok = true;
        for (int k = 0; k < 3; ++k)
            ok = ok && tri[k] >= 0 && tri[k] < vertexCount && Finite(input.vertices[tri[k]]);
        if (!ok) {
            ++dropped;
            continue;
        }
        float b[4] = {INFINITY, INFINITY, -INFINITY, -INFINITY};
        for (int k = 0; k < 3; ++k) {
            const Vector3& v = input.vertices[tri[k]];
            b[0] = std::min(b[0], v.x);
            b[1] = std::min(b[1], v.z);
            b[2] = std::max(b[2], v.x);
            b[3] = std::max(b[3], v.z);
            geometryMinY = std::min(geometryMinY, v.y);
            geometryMaxY = std::max(geometryMaxY, v.y);
        }
        job.triangles.insert(job.triangles.end(), tri, tri + 3);
        job.triangleBounds.insert(job.triangleBounds.end(), b, b + 4);
    }
    if (dropped > 0)
        Fail(who, std::to_string(dropped) + " nav-mesh source triangles are malformed", "they are skipped");
    if (input.indices.size() % 3 != 0)
        Log::Error(who + ": nav-mesh source index count is not a multiple of 3");

    const int triangleCount = static_cast<int>(job.triangles.size() / 3);
    job.vertices = input.vertices.empty() ? nullptr : &input.vertices[0].x;
    job.vertexCount = vertexCount;
    job.areas.assign(static_cast<size_t>(triangleCount), RC_NULL_AREA);
    if (triangleCount > 0) {
        rcMarkWalkableTriangles(&ctx, s.agentSlope, job.vertices, vertexCount, job.triangles.data(),
                                triangleCount, job.areas.data());
    }
    static_assert(sizeof(Vector3) == 3 * sizeof(float), "Vector3 must be three packed floats for Recast");

    for (const NavMeshCarveVolume& carve : input.carves) {
        if (carve.footprint.size() < 3 || !(carve.maxY >= carve.minY)) continue;
        std::vector<float> verts;
        for (const Vector3& p : carve.footprint)
            verts.insert(verts.end(), {p.x, p.y, p.z});
        job.carveFootprints.push_back(std::move(verts));
        job.carves.push_back(&carve);
    }

    rcConfig& cfg = job.config;
    cfg.cs = s.cellSize;
    cfg.ch = s.cellHeight;
    cfg.walkableSlopeAngle = s.agentSlope;
    cfg.walkableHeight = static_cast<int>(std::ceil(s.agentHeight / s.cellHeight));
    cfg.walkableClimb = static_cast<int>(std::floor(s.agentClimb / s.cellHeight));
    cfg.walkableRadius = static_cast<int>(std::ceil(s.agentRadius / s.cellSize));
    cfg.maxEdgeLen = static_cast<int>(kMaxEdgeLength / s.cellSize);
    cfg.maxSimplificationError = kMaxSimplificationError;
    cfg.minRegionArea = static_cast<int>(s.minRegionArea / (s.cellSize * s.cellSize));
    cfg.mergeRegionArea = kMergeRegionCells;
    cfg.maxVertsPerPoly = kMaxVertsPerPoly;
    cfg.tileSize = s.tileSize;
    cfg.borderSize = cfg.walkableRadius + 3;
    cfg.width = cfg.tileSize + cfg.borderSize * 2;
    cfg.height = cfg.tileSize + cfg.borderSize * 2;
    cfg.detailSampleDist = kDetailSampleCells * s.cellSize;
    cfg.detailSampleMaxError = kDetailMaxErrorCells * s.cellHeight;
    return true;
}

// Heights the voxels of a build over box span: the geometry inside the box, with head room above
// the top. Without geometry (lo > hi) the range collapses to one agent height.
void VoxelHeights(const NavMeshBuildSettings& s, const Bounds& box, float geometryMinY, float geometryMaxY,
                  float& minY, float& maxY) {
    minY = std::max(std::min(geometryMinY, box.Max().y), box.Min().y) - s.cellHeight;
    maxY = std::min(std::max(geometryMaxY, box.Min().y), box.Max().y) + s.agentHeight;
    if (maxY <= minY) maxY = minY + s.agentHeight;
}

std::string TileName(int tx, int tz) {
    return "nav-mesh tile (" + std::to_string(tx) + ", " + std::to_string(tz) + ")";
}

}  // namespace

std::unique_ptr<NavMeshData> NavMeshBaker::Build(const NavMeshBuildInput& input,
                                                 const NavMeshBuildSettings& requested,
                                                 std::string_view owner) {
    BuildContext ctx(owner);
    const std::string who(owner);
    Job job;
    float geometryMinY = 0;
    float geometryMaxY = 0;
    if (!Prepare(ctx, input, requested.Validated(owner), who, job, geometryMinY, geometryMaxY))
        return nullptr;
    const NavMeshBuildSettings& s = job.settings;
    const Bounds& box = input.bounds;
    VoxelHeights(s, box, geometryMinY, geometryMaxY, job.minY, job.maxY);

    const Vector3 origin = box.Min();
    const float tileWorld = static_cast<float>(s.tileSize) * s.cellSize;
    const double tilesXd = std::max(1.0, std::ceil(static_cast<double>(box.Size().x) / tileWorld));
    const double tilesZd = std::max(1.0, std::ceil(static_cast<double>(box.Size().z) / tileWorld));
    if (tilesXd * tilesZd > kMaxTiles) {
        Log::Error(who + ": nav-mesh build box needs " +
                   std::to_string(static_cast<long long>(tilesXd * tilesZd)) + " tiles (limit " +
                   std::to_string(kMaxTiles) + "); raise tileSize or cellSize");
        return nullptr;
    }
    NavMeshTileGrid grid;
    grid.origin = origin;
    grid.tileWorld = tileWorld;
    grid.border = static_cast<float>(job.config.borderSize) * s.cellSize;
    grid.tilesX = static_cast<int>(tilesXd);
    grid.tilesZ = static_cast<int>(tilesZd);
    grid.minY = job.minY;
    grid.maxY = job.maxY;

    // Detour splits 22 bits of a polygon id between the tile and the polygon.
    const int tileBits = std::min(Log2(NextPowerOfTwo(grid.TileCount())), 14);
    const int polyBits = 22 - tileBits;
    dtNavMeshParams params{};
    rcVcopy(params.orig, &origin.x);
    params.tileWidth = tileWorld;
    params.tileHeight = tileWorld;
    params.maxTiles = 1 << tileBits;
    params.maxPolys = 1 << polyBits;

    NavMeshData::MeshPtr mesh(dtAllocNavMesh());
    if (!mesh || dtStatusFailed(mesh->init(&params))) {
        Log::Error(who + ": cannot set up a Detour navigation mesh");
        return nullptr;
    }

    // Tiles are independent, so a failed one leaves a hole instead of no mesh.
    for (int tz = 0; tz < grid.tilesZ; ++tz) {
        for (int tx = 0; tx < grid.tilesX; ++tx) {
            TileData tile;
            if (!BuildTile(ctx, job, tx, tz, &origin.x, tile)) {
                Fail(who, TileName(tx, tz) + " failed to build", "it is left out");
                continue;
            }
            if (!tile.data) continue;
            if (dtStatusFailed(mesh->addTile(tile.data, tile.size, DT_TILE_FREE_DATA, 0, nullptr))) {
                dtFree(tile.data);
                Fail(who, "Detour refused " + TileName(tx, tz), "it is left out");
            }
        }
    }
    return NavMeshData::Create(std::move(mesh), s, box, grid);
}

bool NavMeshBaker::RebuildTiles(NavMeshData& target, const NavMeshBuildInput& input,
                                std::span<const int> tiles, std::string_view owner) {
    BuildContext ctx(owner);
    const std::string who(owner);
    const NavMeshTileGrid& grid = target.Grid();
    Job job;
    float geometryMinY = 0;
    float geometryMaxY = 0;
    if (!Prepare(ctx, input, target.Settings(), who, job, geometryMinY, geometryMaxY)) return false;
    if (geometryMinY <= geometryMaxY) {
        // Voxels of a tile are counted from the grid's bottom; geometry beyond its range would be
        // cut off or quantised differently from the neighbours, so only a full build may take it.
        float minY = 0;
        float maxY = 0;
        VoxelHeights(job.settings, target.BuildBounds(), geometryMinY, geometryMaxY, minY, maxY);
        if (minY < grid.minY || maxY > grid.maxY) return false;
    }
    job.minY = grid.minY;
    job.maxY = grid.maxY;

    dtNavMesh& mesh = target.Mesh();
    for (const int index : tiles) {
        if (index < 0 || index >= grid.TileCount()) continue;
        const int tx = grid.TileX(index);
        const int tz = grid.TileZ(index);
        TileData tile;
        // A tile that fails keeps its old polygons: slightly stale ground rather than a hole.
        if (!BuildTile(ctx, job, tx, tz, &grid.origin.x, tile)) {
            Fail(who, TileName(tx, tz) + " failed to rebuild", "it keeps its previous polygons");
            continue;
        }
        if (const dtTileRef old = mesh.getTileRefAt(tx, tz, 0)) mesh.removeTile(old, nullptr, nullptr);
        if (!tile.data) continue;
        // No earlier ref is passed: the tile comes back under a new salt, so every polygon id of
        // the old tile stops being valid instead of naming a different polygon.
        if (dtStatusFailed(mesh.addTile(tile.data, tile.size, DT_TILE_FREE_DATA, 0, nullptr))) {
            dtFree(tile.data);
            Fail(who, "Detour refused " + TileName(tx, tz), "it is left out");
        }
    }
    return true;
}

}  // namespace eng
