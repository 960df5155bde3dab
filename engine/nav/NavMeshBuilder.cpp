#include "engine/nav/NavMeshBuilder.h"

#include "engine/core/Engine.h"
#include "engine/core/Failure.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/nav/NavMeshBaker.h"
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
}

eng::Transform& NavMeshBuilder::TrackedTransform() const {
    eng::Transform* tracked = _tracked.Get();
    return tracked ? *tracked : Transform();
}

Bounds NavMeshBuilder::BuildBounds() const {
    return Bounds(TrackedTransform().Position() + _center, _size);
}

void NavMeshBuilder::OnEnable() {
    if (NavMeshSystem* system = NavMeshSystem::Get()) system->AddBuilder(*this);
    RequestRebuild();
}

void NavMeshBuilder::OnDisable() {
    _rebuildRequested = false;
    if (NavMeshSystem* system = NavMeshSystem::Find()) system->RemoveBuilder(*this);
}

void NavMeshBuilder::RequestRebuild() {
    if (IsActiveAndEnabled()) _rebuildRequested = true;
}

void NavMeshBuilder::UpdateNavMesh(bool async) {
    if (async) {
        RequestRebuild();
    } else {
        BuildNow();
    }
}

void NavMeshBuilder::CollectInput(NavMeshBuildInput& input) const {
    input.Clear();
    input.bounds = BuildBounds();
    Engine* engine = Engine::Current();
    if (!engine) return;
    for (const Collider* collider : engine->ActiveScene().FindObjectsOfType<Collider>()) {
        if (!collider->IsActiveAndEnabled() || collider->IsTrigger()) continue;
        const eng::GameObject& object = collider->GameObject();
        if (!_walkableLayers.Contains(object.Layer()) && !NavMeshSourceTag::Marks(object)) continue;
        if (!collider->WorldBounds().Intersects(input.bounds)) continue;
        collider->AppendWorldTriangles(input.vertices, input.indices);
    }
    NavMeshSystem* system = NavMeshSystem::Find();
    if (!system) return;
    // Obstacles touching the box by up to an agent radius still narrow the walkable area inside it.
    Bounds reach = input.bounds;
    reach.Expand(2.0f * _settings.agentRadius);
    for (NavMeshObstacle* obstacle : system->Obstacles()) {
        if (!obstacle->Carving() || !obstacle->WorldBounds().Intersects(reach)) continue;
        obstacle->AppendCarveVolume(input.carves, _settings.agentHeight);
    }
}

void NavMeshBuilder::BuildNow() {
    _rebuildRequested = false;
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
    ++_buildCount;
    // A failed build keeps the previous mesh: agents and queries go on with
    // slightly stale walls rather than with nothing.
    if (!mesh) return;
    for (NavMeshObstacle* obstacle : system->Obstacles())
        obstacle->MarkCarved();
    system->InstallMesh(std::move(mesh), this);
}

}  // namespace eng
