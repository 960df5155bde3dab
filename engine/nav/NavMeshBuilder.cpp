/*
 * Decides when a scene's navigation mesh is built again and how much of it, and gathers the
 * geometry for the bake. Requests only leave marks: one flag for a full build, or a dirty entry
 * per tile. RebuildDue later turns the marks into work, with the full build taking precedence over
 * tiles. Tile patching depends on the installed mesh still matching this builder's box and
 * settings; otherwise the path falls back to BuildNow. The per-tile arrays are indexed like the
 * mesh's grid, so a successful full build resizes them together with the mesh.
 */
#include "engine/nav/NavMeshBuilder.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Failure.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/nav/NavMeshBaker.h"
#include "engine/nav/NavMeshData.h"
#include "engine/nav/NavMeshObstacle.h"
#include "engine/nav/NavMeshSourceTag.h"
#include "engine/nav/NavMeshSystem.h"
#include "engine/physics/Collider.h"

namespace eng {

NavMeshBuilder::NavMeshBuilder() : _walkableLayers(LayerMask::All()) {}

void NavMeshBuilder::Reflect(Fields& f) {
    f("trackedTransform", _tracked);
    f("size", _size);
    f("center", _center);
    f("walkableLayers", _walkableLayers);
    _settings.Reflect(f);
    f("maxTilesPerFrame", _maxTilesPerFrame);
    f("tileUpdateInterval", _tileUpdateInterval);
}

// Falls back to the builder's own transform when no tracked one is set or it no longer resolves.
// The return type is qualified because the member function Transform() hides the class name here.
eng::Transform& NavMeshBuilder::TrackedTransform() const {
    eng::Transform* tracked = _tracked.Get();
    return tracked ? *tracked : Transform();
}

// Requests no build by itself: the flag makes PatchableMesh refuse, so the next touching request
// or pending dirty tile leads to a full build.
void NavMeshBuilder::SetWalkableLayers(LayerMask layers) {
    _walkableLayers = layers;
    _sourcesChanged = true;
}

void NavMeshBuilder::SetSettings(const NavMeshBuildSettings& settings) {
    _settings = settings;
    _sourcesChanged = true;
}

// Only the position of the tracked transform counts; the box stays world-aligned and takes neither
// rotation nor scale from it.
Bounds NavMeshBuilder::BuildBounds() const {
    return Bounds(TrackedTransform().Position() + _center, _size);
}

void NavMeshBuilder::OnEnable() {
    if (NavMeshSystem* system = NavMeshSystem::Get()) system->AddBuilder(*this);
    RequestRebuild();
}

// Pending work can be dropped because OnEnable asks for a full build again.
void NavMeshBuilder::OnDisable() {
    _fullRebuildRequested = false;
    ForgetTiles();
    if (NavMeshSystem* system = NavMeshSystem::Find()) system->RemoveBuilder(*this);
}

void NavMeshBuilder::RequestRebuild() {
    if (IsActiveAndEnabled()) _fullRebuildRequested = true;
}

// Returns the installed mesh only if single tiles of it can be replaced: it must belong to this
// builder and have been built with the same box, layers and settings. Null means that only a full
// build will do.
NavMeshData* NavMeshBuilder::PatchableMesh() const {
    NavMeshSystem* system = NavMeshSystem::Find();
    if (!system || system->MeshOwner() != this || _sourcesChanged) return nullptr;
    NavMeshData* mesh = system->CurrentMesh();
    if (!mesh || mesh->BuildBounds() != BuildBounds()) return nullptr;
    // Settings changed behind our back (an inspector writing the fields) need the whole mesh.
    ClampLog quiet;
    // The mesh holds clamped settings, so the comparison needs a clamped copy too. A raw cellSize
    // of 0.01 would never equal the stored 0.05 and would turn each small change into a full
    // build.
    if (!(mesh->Settings() == _settings.Validated(GameObject().Name(), quiet))) return nullptr;
    // Tile indices from the mesh's grid are used on _tileDirty without further checks, so the
    // sizes must agree.
    if (static_cast<int>(_tileDirty.size()) != mesh->Grid().TileCount()) return nullptr;
    return mesh;
}

void NavMeshBuilder::RequestRebuildTouching(const Bounds& area) {
    // A pending full build covers all tiles, so marking some of them would add nothing.
    if (!IsActiveAndEnabled() || _fullRebuildRequested) return;
    NavMeshData* mesh = PatchableMesh();
    if (!mesh) {
        RequestRebuild();
        return;
    }
    _reached.clear();
    mesh->Grid().TilesReaching(area, _reached);
    for (const int tile : _reached) {
        // Keeps _dirtyTiles equal to the number of marked entries: two areas that both reach tile
        // 5 count it once, matching the single decrement after its rebuild.
        if (_tileDirty[static_cast<size_t>(tile)]) continue;
        _tileDirty[static_cast<size_t>(tile)] = 1;
        ++_dirtyTiles;
    }
}

// With async the work is only postponed to the next RebuildDue; otherwise the call returns after
// the build has finished.
void NavMeshBuilder::UpdateNavMesh(bool async) {
    if (async) {
        RequestRebuild();
    } else {
        BuildNow();
    }
}

void NavMeshBuilder::ForgetTiles() {
    std::fill(_tileDirty.begin(), _tileDirty.end(), 0);
    _dirtyTiles = 0;
}

void NavMeshBuilder::CollectInput(NavMeshBuildInput& input) const {
    CollectInput(input, BuildBounds());
}

// A smaller region only narrows the choice of sources; input.bounds remains the whole build box. A
// chosen collider adds its triangles whole, and the baker sorts them out per tile.
void NavMeshBuilder::CollectInput(NavMeshBuildInput& input, const Bounds& region) const {
    input.Clear();
    input.bounds = BuildBounds();
    Engine* engine = Engine::Current();
    if (!engine) return;
    // Sources must touch the box as well as the region, so that a tile rebuilt from them is the
    // tile a full build makes.
    for (const Collider* collider : engine->ActiveScene().FindObjectsOfType<Collider>()) {
        if (!collider->IsActiveAndEnabled() || collider->IsTrigger()) continue;
        const eng::GameObject& object = collider->GameObject();
        // A source tag lets an object in even when its layer is not in the mask.
        if (!_walkableLayers.Contains(object.Layer()) && !NavMeshSourceTag::Marks(object)) continue;
        const Bounds bounds = collider->WorldBounds();
        if (!bounds.Intersects(input.bounds) || !bounds.Intersects(region)) continue;
        collider->AppendWorldTriangles(input.vertices, input.indices);
    }
    NavMeshSystem* system = NavMeshSystem::Find();
    if (!system) return;
    // Obstacles touching the box by up to an agent radius still narrow the walkable area inside it.
    Bounds reach = input.bounds;
    reach.Expand(2.0f * _settings.agentRadius);
    Bounds regionReach = region;
    regionReach.Expand(2.0f * _settings.agentRadius);
    for (NavMeshObstacle* obstacle : system->Obstacles()) {
        if (!obstacle->Carving()) continue;
        const Bounds bounds = obstacle->WorldBounds();
        if (!bounds.Intersects(reach) || !bounds.Intersects(regionReach)) continue;
        obstacle->AppendCarveVolume(input.carves, _settings.agentHeight);
    }
}

void NavMeshBuilder::BuildNow() {
    // Cleared before anything can fail, so a build that is refused or fails is not repeated on
    // each RebuildDue but waits for a new request.
    _fullRebuildRequested = false;
    ForgetTiles();
    if (!IsActiveAndEnabled()) {
        Warn("NavMeshBuilder " + GameObject().Name(), "BuildNow while disabled", "not built");
        return;
    }
    NavMeshSystem* system = NavMeshSystem::Get();
    if (!system) return;
    CollectInput(_input);
    const std::string owner = "NavMeshBuilder " + GameObject().Name();
    // Validated here so that each setting out of its limits is reported once per builder, not per build.
    std::unique_ptr<NavMeshData> mesh =
        NavMeshBaker::Build(_input, _settings.Validated(owner, _clampLog), owner);
    // Failed bakes count as well.
    ++_buildCount;
    // A failed build keeps the previous mesh: agents and queries go on with
    // slightly stale walls rather than with nothing.
    if (!mesh) return;
    for (NavMeshObstacle* obstacle : system->Obstacles())
        obstacle->MarkCarved();
    _sourcesChanged = false;
    // The tile count is read before the mesh is moved into the system, which leaves the pointer
    // null.
    const size_t tiles = static_cast<size_t>(mesh->Grid().TileCount());
    _tileDirty.assign(tiles, 0);
    _tileBuiltAt.assign(tiles, Time::UnscaledTime());
    system->InstallMesh(std::move(mesh), this);
}

void NavMeshBuilder::RebuildDue() {
    if (_fullRebuildRequested) {
        BuildNow();
        return;
    }
    if (_dirtyTiles == 0) return;
    NavMeshData* mesh = PatchableMesh();
    if (!mesh) {
        // The mesh these tiles belong to is gone or no longer fits the box: start over.
        BuildNow();
        return;
    }
    RebuildDueTiles(*mesh);
}

// Replaces up to a budget of dirty tiles whose last build is at least the interval ago. With an
// interval of 0.5, a tile built at 10.0 and marked at 10.1 waits until 10.5, and changes arriving
// meanwhile share that one rebuild.
void NavMeshBuilder::RebuildDueTiles(NavMeshData& mesh) {
    const NavMeshTileGrid& grid = mesh.Grid();
    const double now = Time::UnscaledTime();
    const double interval = _clampLog.AtLeast(*this, "tileUpdateInterval", _tileUpdateInterval, 0.0f);
    // At least 1, since a budget of 0 would empty _due and leave front() below without an element.
    const int budget = _clampLog.AtLeast(*this, "maxTilesPerFrame", _maxTilesPerFrame, 1);
    _due.clear();
    for (int tile = 0; tile < grid.TileCount(); ++tile) {
        if (_tileDirty[static_cast<size_t>(tile)] &&
            now - _tileBuiltAt[static_cast<size_t>(tile)] >= interval)
            _due.push_back(tile);
    }
    if (_due.empty()) return;
    // The tiles waiting longest go first, so a budget too small for the changes still reaches all.
    std::stable_sort(_due.begin(), _due.end(), [this](int a, int b) {
        return _tileBuiltAt[static_cast<size_t>(a)] < _tileBuiltAt[static_cast<size_t>(b)];
    });
    if (static_cast<int>(_due.size()) > budget) _due.resize(static_cast<size_t>(budget));

    // One box around all chosen tiles, so their sources are collected in a single pass. Tiles far
    // apart also pull in what lies between them, which costs time but does not alter the result.
    Bounds region = grid.TileReach(_due.front());
    for (const int tile : _due)
        region.Encapsulate(grid.TileReach(tile));
    CollectInput(_input, region);
    const std::string owner = "NavMeshBuilder " + GameObject().Name();
    if (!NavMeshBaker::RebuildTiles(mesh, _input, _due, owner)) {
        // The change reaches beyond the heights the mesh was built over.
        BuildNow();
        return;
    }
    // A batch counts as one build however many tiles it holds; _tileBuildCount adds up the tiles.
    ++_buildCount;
    _tileBuildCount += static_cast<int>(_due.size());
    // Marks are also cleared for tiles that failed and kept their old polygons; they are tried
    // again only after another change touches them. The new time sends rebuilt tiles to the back
    // of the order.
    for (const int tile : _due) {
        _tileDirty[static_cast<size_t>(tile)] = 0;
        _tileBuiltAt[static_cast<size_t>(tile)] = now;
        --_dirtyTiles;
    }
    if (NavMeshSystem* system = NavMeshSystem::Find()) system->TilesReplaced();
}

}  // namespace eng
