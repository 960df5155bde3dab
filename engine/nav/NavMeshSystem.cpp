#include "engine/nav/NavMeshSystem.h"

#include <DetourCrowd.h>

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Failure.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshBuilder.h"
#include "engine/nav/NavMeshObstacle.h"

namespace eng {
namespace {

template <class T>
void Erase(std::vector<T*>& list, T* item) {
    list.erase(std::remove(list.begin(), list.end(), item), list.end());
}

template <class T>
void AddOnce(std::vector<T*>& list, T* item) {
    if (std::find(list.begin(), list.end(), item) == list.end()) list.push_back(item);
}

}  // namespace

void NavMeshSystem::CrowdDeleter::operator()(dtCrowd* crowd) const {
    dtFreeCrowd(crowd);
}

NavMeshSystem::NavMeshSystem() = default;

NavMeshSystem::~NavMeshSystem() {
    // Components normally unregister before the engine drops its systems;
    // whatever is left must not point back at a freed crowd.
    for (NavMeshAgent* agent : _agents) {
        agent->DropCrowdSlot();
        agent->_system = nullptr;
    }
}

NavMeshSystem* NavMeshSystem::Find() {
    Engine* engine = Engine::Current();
    return engine ? engine->FindSystem<NavMeshSystem>() : nullptr;
}

NavMeshSystem* NavMeshSystem::Get() {
    Engine* engine = Engine::Current();
    return engine ? &engine->GetSystem<NavMeshSystem>() : nullptr;
}

void NavMeshSystem::InstallMesh(std::unique_ptr<NavMeshData> mesh, const NavMeshBuilder* owner) {
    // Agents remember where they stood before the old crowd (and the mesh
    // it points into) goes away.
    std::vector<NavMeshAgent::Snapshot> snapshots;
    snapshots.reserve(_agents.size());
    for (NavMeshAgent* agent : _agents) {
        snapshots.push_back(agent->TakeSnapshot());
        agent->DropCrowdSlot();
    }
    _crowd.reset();
    _mesh = std::move(mesh);
    _owner = _mesh ? owner : nullptr;
    ResetCrowd(std::max(_crowdCapacity, static_cast<int>(_agents.size())));
    for (size_t i = 0; i < _agents.size(); ++i)
        _agents[i]->Restore(snapshots[i]);
}

void NavMeshSystem::ReleaseMesh(const NavMeshBuilder& owner) {
    if (_owner == &owner) InstallMesh(nullptr, nullptr);
}

void NavMeshSystem::ResetCrowd(int capacity) {
    _crowd.reset();
    _crowdCapacity = std::max(capacity, kInitialCrowdCapacity);
    if (!_mesh) return;
    std::unique_ptr<dtCrowd, CrowdDeleter> crowd(dtAllocCrowd());
    if (!crowd || !crowd->init(_crowdCapacity, kMaxAgentRadius, &_mesh->Mesh())) {
        Fail("NavMesh", "cannot set up the agent crowd", "agents stay off the mesh");
        return;
    }
    // Medium-quality velocity sampling (Recast's demo presets): about a
    // third of the default's cost per agent, and no visible difference for
    // the few agents of a chunk.
    dtObstacleAvoidanceParams avoidance = *crowd->getObstacleAvoidanceParams(0);
    avoidance.velBias = 0.5f;
    avoidance.adaptiveDivs = 5;
    avoidance.adaptiveRings = 2;
    avoidance.adaptiveDepth = 2;
    crowd->setObstacleAvoidanceParams(0, &avoidance);
    _crowd = std::move(crowd);
}

void NavMeshSystem::AddBuilder(NavMeshBuilder& builder) {
    AddOnce(_builders, &builder);
}

void NavMeshSystem::RemoveBuilder(NavMeshBuilder& builder) {
    Erase(_builders, &builder);
    ReleaseMesh(builder);
}

void NavMeshSystem::AddAgent(NavMeshAgent& agent) {
    if (std::find(_agents.begin(), _agents.end(), &agent) != _agents.end()) return;
    _agents.push_back(&agent);
    if (_crowd && static_cast<int>(_agents.size()) > _crowdCapacity) {
        // Grow: a new crowd with twice the room, everyone re-attached in place.
        std::vector<NavMeshAgent::Snapshot> snapshots;
        for (NavMeshAgent* a : _agents) {
            snapshots.push_back(a->TakeSnapshot());
            a->DropCrowdSlot();
        }
        ResetCrowd(_crowdCapacity * 2);
        for (size_t i = 0; i + 1 < _agents.size(); ++i)
            _agents[i]->Restore(snapshots[i]);
    }
}

void NavMeshSystem::RemoveAgent(NavMeshAgent& agent) {
    Erase(_agents, &agent);
}

void NavMeshSystem::AddObstacle(NavMeshObstacle& obstacle) {
    AddOnce(_obstacles, &obstacle);
}

void NavMeshSystem::RemoveObstacle(NavMeshObstacle& obstacle) {
    Erase(_obstacles, &obstacle);
}

void NavMeshSystem::RequestRebuildTouching(const Bounds& area) {
    for (NavMeshBuilder* builder : _builders) {
        if (builder->BuildBounds().Intersects(area)) builder->RequestRebuildTouching(area);
    }
}

void NavMeshSystem::AfterUpdate() {
    const float dt = Time::DeltaTime();
    if (!_crowd || !(dt > 0.0f)) return;
    // Hooks may not run in between, so the list is stable for this step.
    for (NavMeshAgent* agent : _agents)
        agent->BeforeStep();
    _crowd->update(dt, nullptr);
    for (NavMeshAgent* agent : _agents)
        agent->AfterStep(dt);
}

void NavMeshSystem::CheckObstacles(float deltaTime) {
    for (NavMeshObstacle* obstacle : _obstacles) {
        Bounds touched;
        if (obstacle->NeedsRecarve(deltaTime, touched)) RequestRebuildTouching(touched);
    }
}

void NavMeshSystem::Rebuild() {
    CheckObstacles(Time::DeltaTime());
    // A build may enable or disable components; iterate over a copy, kept so a frame allocates nothing.
    _buildersStep.assign(_builders.begin(), _builders.end());
    for (NavMeshBuilder* builder : _buildersStep) {
        if (std::find(_builders.begin(), _builders.end(), builder) == _builders.end()) continue;
        if (builder->RebuildRequested()) builder->RebuildDue();
    }
}

void NavMeshSystem::TilesReplaced() {
    if (!_mesh || !_crowd) return;
    for (NavMeshAgent* agent : _agents) {
        // Off the mesh, an agent may find ground the new tiles brought.
        if (!agent->IsOnNavMesh() || agent->HoldsStalePolygons(_mesh->Mesh()))
            agent->Restore(agent->TakeSnapshot());
    }
}

void NavMeshSystem::SceneUnloading() {
    InstallMesh(nullptr, nullptr);
}

}  // namespace eng
