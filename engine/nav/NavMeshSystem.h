// The navigation side of the engine: holds the current navigation mesh and
// the crowd its agents walk in, runs the agents once per frame and performs
// the rebuilds builders requested, coalesced, at the frame's rebuild point.
//
// Frame phases used:
//  - AfterUpdate (after Update hooks and update-phase timers): every agent
//    advances by the scaled frame time, so destinations and Moves issued in
//    Update take effect in the same frame, before animation reads velocities;
//  - Rebuild: carving obstacles that moved are noticed, each builder with a
//    pending request builds once (the whole mesh, or the tiles that are due),
//    and agents re-attach: to a new mesh all of them, after a tile rebuild
//    those whose path crossed a rebuilt tile.
#pragma once

#include <memory>
#include <vector>

#include "engine/core/EngineSystem.h"
#include "engine/math/Bounds.h"
#include "engine/nav/NavMeshData.h"

class dtCrowd;

namespace eng {

class NavMeshAgent;
class NavMeshBuilder;
class NavMeshObstacle;

class NavMeshSystem final : public EngineSystem {
public:
    static constexpr int kInitialCrowdCapacity = 64;  ///< Agents; the crowd doubles when full.
    static constexpr float kMaxAgentRadius = 2.0f;    ///< Metres; larger agent radii are clamped.

    NavMeshSystem();
    ~NavMeshSystem() override;

    /// The system of the current engine, or nullptr when it has not been created yet.
    static NavMeshSystem* Find();
    /// The system of the current engine, created on first use; nullptr without an engine.
    static NavMeshSystem* Get();

    /// The mesh queries and agents use; nullptr before the first build.
    NavMeshData* CurrentMesh() { return _mesh.get(); }
    const NavMeshBuilder* MeshOwner() const { return _owner; }
    /// Replaces the current mesh (nullptr clears it); every enabled agent re-attaches at once,
    /// keeping its destination.
    void InstallMesh(std::unique_ptr<NavMeshData> mesh, const NavMeshBuilder* owner);
    /// Clears the mesh if `owner` built it.
    void ReleaseMesh(const NavMeshBuilder& owner);

    void AddBuilder(NavMeshBuilder& builder);
    void RemoveBuilder(NavMeshBuilder& builder);
    void AddAgent(NavMeshAgent& agent);
    void RemoveAgent(NavMeshAgent& agent);
    void AddObstacle(NavMeshObstacle& obstacle);
    void RemoveObstacle(NavMeshObstacle& obstacle);
    /// Enabled obstacles in the order they were enabled.
    const std::vector<NavMeshObstacle*>& Obstacles() const { return _obstacles; }
    /// Requests a rebuild of the tiles reaching area from every enabled builder whose build box
    /// touches it.
    void RequestRebuildTouching(const Bounds& area);
    /// Tiles of the current mesh were rebuilt in place: every agent that stood on or planned
    /// through one of them re-attaches at once, keeping its destination.
    void TilesReplaced();

    /// The crowd of the current mesh (nullptr without a mesh). Engine internal, for agents.
    dtCrowd* Crowd() { return _crowd.get(); }
    int AgentCount() const { return static_cast<int>(_agents.size()); }

    void AfterUpdate() override;
    void Rebuild() override;
    void SceneUnloading() override;

private:
    struct CrowdDeleter {
        void operator()(dtCrowd* crowd) const;
    };

    /// Re-creates the crowd for the current mesh with room for `capacity` agents, re-attaching all.
    void ResetCrowd(int capacity);
    void CheckObstacles(float deltaTime);

    std::unique_ptr<NavMeshData> _mesh;
    const NavMeshBuilder* _owner = nullptr;
    std::unique_ptr<dtCrowd, CrowdDeleter> _crowd;
    int _crowdCapacity = kInitialCrowdCapacity;
    std::vector<NavMeshBuilder*> _builders;
    std::vector<NavMeshBuilder*> _buildersStep;  // Rebuild's copy of _builders, reused
    std::vector<NavMeshAgent*> _agents;
    std::vector<NavMeshObstacle*> _obstacles;
};

}  // namespace eng
