// Builds the current navigation mesh inside a box around a tracked transform
// (the chunk being played). Walkable sources are the enabled, non-trigger
// colliders on the walkable layers plus colliders marked by NavMeshSourceTag;
// enabled carving NavMeshObstacles inside the box are cut out.
// RequestRebuild() is coalesced into one build at the frame's rebuild point;
// BuildNow() builds at once. The builder requests a build when enabled and
// drops its mesh when disabled.
#pragma once

#include "engine/core/ClampLog.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Bounds.h"
#include "engine/math/Vector3.h"
#include "engine/nav/NavMeshBuildInput.h"
#include "engine/nav/NavMeshBuildSettings.h"
#include "engine/physics/LayerMask.h"

namespace eng {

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
    void SetWalkableLayers(LayerMask layers) { _walkableLayers = layers; }
    const NavMeshBuildSettings& Settings() const { return _settings; }
    void SetSettings(const NavMeshBuildSettings& settings) { _settings = settings; }

    /// The world box the next build covers: tracked position + center, world-aligned, of size.
    Bounds BuildBounds() const;

    /// Builds once at this frame's rebuild point, however often it is called.
    void RequestRebuild();
    /// Builds at once and installs the mesh (agents re-attach before this returns).
    void BuildNow();
    /// async: RequestRebuild(); otherwise BuildNow().
    void UpdateNavMesh(bool async);
    bool RebuildRequested() const { return _rebuildRequested; }
    /// Builds done so far.
    int BuildCount() const { return _buildCount; }

    /// Fills input with what a build now would use (triangles, carve volumes, box).
    void CollectInput(NavMeshBuildInput& input) const;

    void Reflect(Fields& f) override;
    void OnEnable() override;
    void OnDisable() override;

private:
    Ref<eng::Transform> _tracked;
    Vector3 _size{80.0f, 20.0f, 80.0f};  ///< Metres of the build box. [Limit: > 0 across]
    Vector3 _center;                     ///< Metres from the tracked position to the box centre (world axes).
    LayerMask _walkableLayers;           ///< Layers whose colliders are walked on. Default: every layer.
    NavMeshBuildSettings _settings;
    ClampLog _clampLog;  // what was reported of _settings
    bool _rebuildRequested = false;
    int _buildCount = 0;
    NavMeshBuildInput _input;  // reused between builds
};

}  // namespace eng
