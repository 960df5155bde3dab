// Builds the current navigation mesh inside a box around a tracked transform
// (the chunk being played). Walkable sources are the enabled, non-trigger
// colliders on the walkable layers plus colliders marked by NavMeshSourceTag;
// enabled carving NavMeshObstacles inside the box are cut out.
//
// RequestRebuild() asks for a full build, coalesced into one at the frame's
// rebuild point; BuildNow() builds at once. RequestRebuildTouching(area) asks for
// the tiles whose build reads that area (a platform that moved, an obstacle
// that opened): those tiles are rebuilt in place, at most maxTilesPerFrame at
// one rebuild point and each at most once every tileUpdateInterval seconds,
// so a piece of ground that keeps moving costs a few tiles now and then
// instead of the whole mesh every frame. Agents whose path crossed a rebuilt
// tile re-attach; the others walk on undisturbed. The builder requests a build
// when enabled and drops its mesh when disabled.
#pragma once

#include <vector>

#include "engine/core/ClampLog.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Bounds.h"
#include "engine/math/Vector3.h"
#include "engine/nav/NavMeshBuildInput.h"
#include "engine/nav/NavMeshBuildSettings.h"
#include "engine/physics/LayerMask.h"

namespace eng {

class NavMeshData;
class NavMeshSystem;

class NavMeshBuilder final : public Component {
public:
    NavMeshBuilder();

    /// The transform the box follows; the builder's own when none is set (or it was destroyed).
    eng::Transform& TrackedTransform() const;
    void SetTrackedTransform(eng::Transform* tracked) { _tracked.Reset(tracked); }
    Vector3 Size() const { return _size; }
    void SetSize(Vector3 size) { _size = size; }
    Vector3 Center() const { return _center; }
    void SetCenter(Vector3 offset) { _center = offset; }
    LayerMask WalkableLayers() const { return _walkableLayers; }
    void SetWalkableLayers(LayerMask layers);
    const NavMeshBuildSettings& Settings() const { return _settings; }
    void SetSettings(const NavMeshBuildSettings& settings);
    /// Tiles rebuilt at one rebuild point at most; the rest wait for the next frames. [Limit: >= 1]
    /// [Units: tiles]
    int MaxTilesPerFrame() const { return _maxTilesPerFrame; }
    void SetMaxTilesPerFrame(int tiles) { _maxTilesPerFrame = tiles; }
    /// Unscaled time a rebuilt tile waits before it is rebuilt again. [Limit: >= 0] [Units: s]
    float TileUpdateInterval() const { return _tileUpdateInterval; }
    void SetTileUpdateInterval(float seconds) { _tileUpdateInterval = seconds; }

    /// The world box the next build covers: tracked position + center, world-aligned, of size.
    Bounds BuildBounds() const;

    /// Builds the whole mesh once at this frame's rebuild point, however often it is called.
    void RequestRebuild();
    /// Rebuilds the tiles whose build reads area (world), on the tile budget; the whole mesh when
    /// there is no mesh of this builder's to patch (none yet, or its box or settings changed).
    void RequestRebuildTouching(const Bounds& area);
    /// Builds at once and installs the mesh (agents re-attach before this returns).
    void BuildNow();
    /// async: RequestRebuild(); otherwise BuildNow().
    void UpdateNavMesh(bool async);
    /// A full build or tiles are waiting.
    bool RebuildRequested() const { return _fullRebuildRequested || _dirtyTiles > 0; }
    /// Builds done so far: full builds and rebuild points that rebuilt tiles.
    int BuildCount() const { return _buildCount; }
    /// Tiles rebuilt in place so far (full builds not counted).
    int TileBuildCount() const { return _tileBuildCount; }
    /// Tiles waiting for their rebuild.
    int PendingTileCount() const { return _dirtyTiles; }

    /// Fills input with what a build now would use (triangles, carve volumes, box).
    void CollectInput(NavMeshBuildInput& input) const;
    /// The same, only with the sources reaching region (world): enough to rebuild the tiles there.
    void CollectInput(NavMeshBuildInput& input, const Bounds& region) const;

    /// The rebuild point (NavMeshSystem): a requested full build, or the tiles that are due.
    void RebuildDue();

    void Reflect(Fields& f) override;
    void OnEnable() override;
    void OnDisable() override;

private:
    /// The installed mesh when it is this builder's and still matches its box and settings.
    NavMeshData* PatchableMesh() const;
    void ForgetTiles();
    void RebuildDueTiles(NavMeshData& mesh);

    Ref<eng::Transform> _tracked;
    Vector3 _size{80.0f, 20.0f, 80.0f};  ///< Metres of the build box. [Limit: > 0 across]
    Vector3 _center;                     ///< Metres from the tracked position to the box centre (world axes).
    LayerMask _walkableLayers;           ///< Layers whose colliders are walked on. Default: every layer.
    NavMeshBuildSettings _settings;
    int _maxTilesPerFrame = 4096;      ///< See MaxTilesPerFrame. Default: no limit.
    float _tileUpdateInterval = 0.0f;  ///< See TileUpdateInterval. Default: no wait.
    ClampLog _clampLog;                // what was reported of _settings and the tile budget
    bool _fullRebuildRequested = false;
    bool _sourcesChanged = false;  // layers or settings changed since the mesh was built
    int _buildCount = 0;
    int _tileBuildCount = 0;
    NavMeshBuildInput _input;  // reused between builds

    // Per tile of the installed mesh's grid, reused between builds.
    std::vector<unsigned char> _tileDirty;
    std::vector<double> _tileBuiltAt;  // unscaled time of its last build
    int _dirtyTiles = 0;
    std::vector<int> _reached;  // scratch: tiles an area reaches
    std::vector<int> _due;      // scratch: tiles this rebuild point builds
};

}  // namespace eng
