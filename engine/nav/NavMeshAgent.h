// A character that walks the current navigation mesh. Give it a destination
// and it follows a path there, steering around other agents (DetourCrowd);
// or move it directly with Move, which slides along the mesh edges. It writes
// its transform's position (updatePosition) and turns the transform towards
// its velocity at angularSpeed (updateRotation).
//
// Agents advance once per frame after the Update hooks, by the scaled frame
// time (see NavMeshSystem). Paths are planned at once, so PathPending() is
// always false. Every call is harmless while the agent is disabled or off the
// mesh; Warp on a disabled agent moves the transform. After each mesh rebuild
// the agent re-attaches to the nearest polygon and keeps its destination.
#pragma once

#include <string>

#include "engine/core/ClampLog.h"
#include "engine/core/Component.h"
#include "engine/math/Vector3.h"
#include "engine/nav/NavMeshPath.h"

struct dtCrowdAgent;
struct dtCrowdAgentParams;
class dtNavMesh;

namespace eng {

class NavMeshSystem;

class NavMeshAgent final : public Component {
public:
    // Settings (authored). A value outside its limits is clamped where it is used, with one
    // warning per agent and field; the getters return what was given.

    /// Top walking speed. [Limit: >= 0] [Units: m/s]
    float Speed() const { return _speed; }
    void SetSpeed(float metresPerSecond);
    /// How fast the transform turns towards the velocity. [Limit: >= 0] [Units: deg/s]
    float AngularSpeed() const { return _angularSpeed; }
    void SetAngularSpeed(float degreesPerSecond) { _angularSpeed = degreesPerSecond; }
    /// Speeding up and braking. [Limit: >= 0] [Units: m/s²]
    float Acceleration() const { return _acceleration; }
    void SetAcceleration(float metresPerSecondSquared);
    /// Distance from the path end at which the agent counts as arrived (at least 5 cm).
    /// [Limit: >= 0] [Units: m]
    float StoppingDistance() const { return _stoppingDistance; }
    void SetStoppingDistance(float metres) { _stoppingDistance = metres; }
    /// Other agents keep this far from its centre. [Limit: 0.05..2] [Units: m]
    float Radius() const { return _radius; }
    void SetRadius(float metres);
    /// Head room the agent needs. [Limit: >= 0.1] [Units: m]
    float Height() const { return _height; }
    void SetHeight(float metres);
    /// Kept for authored data; the crowd always eases in over the last two radii.
    bool AutoBraking() const { return _autoBraking; }
    void SetAutoBraking(bool on) { _autoBraking = on; }

    // Run-time switches
    bool UpdatePosition() const { return _updatePosition; }
    /// Off: the agent keeps simulating but leaves the transform alone. Back on: the transform
    /// jumps to NextPosition() at the next step.
    void SetUpdatePosition(bool on);
    bool UpdateRotation() const { return _updateRotation; }
    void SetUpdateRotation(bool on) { _updateRotation = on; }
    bool IsStopped() const { return _isStopped; }
    /// Stopped agents brake to a halt and keep their path; resuming walks it on.
    void SetIsStopped(bool stopped);

    // Paths
    /// Plans a path to the mesh point nearest target; false (nothing changes) when the agent is
    /// disabled or off the mesh, or the target is not near the mesh. An unreachable target gives a
    /// Partial path that ends at the closest reachable point.
    bool SetDestination(Vector3 target);
    /// Drops the path; the agent brakes to a halt.
    void ResetPath();
    /// Teleports to the mesh point nearest position and drops the path; true when placed on the
    /// mesh. When the agent is disabled, or no mesh is near, the transform is moved there instead
    /// (the agent then attaches when a mesh appears) and the result is false.
    bool Warp(Vector3 position);
    /// Moves by offset at once along the mesh surface, sliding along edges and along non-carving
    /// obstacles that block agents; ignores the path. Walking a path (SetDestination) is held at
    /// such obstacles in the same way, while the path itself stays whole.
    void Move(Vector3 offset);

    // State
    Vector3 Velocity() const;
    void SetVelocity(Vector3 velocity);
    /// The velocity steering asks for, after avoiding other agents.
    Vector3 DesiredVelocity() const;
    /// Metres left along the path; 0 without a path.
    float RemainingDistance() const;
    bool HasPath() const;
    bool PathPending() const { return false; }
    NavMeshPathStatus PathStatus() const;
    bool IsOnNavMesh() const;
    /// The simulated position (the transform's while off the mesh).
    Vector3 NextPosition() const;
    /// The next corner the agent heads for (its position without a path).
    Vector3 SteeringTarget() const;
    /// The mesh point the path leads to (the transform's position without a path).
    Vector3 Destination() const;

    void Reflect(Fields& f) override;
    void OnEnable() override;
    void OnDisable() override;

private:
    /// Whether moving from one point to another enters a blocking obstacle.
    bool Blocked(const Vector3& from, const Vector3& to) const;
    /// Cuts a move from `from` to `target` down to the part along one axis that stays clear of
    /// blocking obstacles; false when no part does.
    bool ClearOfBlocking(const Vector3& from, Vector3& target) const;
    /// After a crowd step: a step that entered a blocking obstacle is taken back (or slid).
    void HoldAtBlocking(float deltaTime);
    friend class NavMeshSystem;

    // Called by NavMeshSystem.
    struct Snapshot {
        Vector3 position;
        bool hasDestination = false;
        Vector3 target;
        Vector3 velocity;  ///< Kept through a re-attachment, so a mesh rebuilt under it does not stop it.
    };
    Snapshot TakeSnapshot() const;
    /// Whether its crowd slot refers to a polygon mesh no longer has (its tile was rebuilt).
    bool HoldsStalePolygons(const dtNavMesh& mesh) const;
    /// Forgets the crowd slot (the crowd is being replaced).
    void DropCrowdSlot() { _crowdIndex = -1; }
    /// Places the agent in the crowd at the mesh point nearest position; false when none.
    bool Attach(Vector3 position);
    void Detach();
    void Restore(const Snapshot& snapshot);
    void BeforeStep();
    void AfterStep(float deltaTime);

    bool Plan(Vector3 target);
    void ApplyParams();
    dtCrowdAgentParams CrowdParams() const;
    dtCrowdAgent* CrowdAgent() const;
    void WriteTransform();

    // Authored
    float _speed = 3.5f;
    float _angularSpeed = 120.0f;
    float _acceleration = 8.0f;
    float _stoppingDistance = 0.0f;
    float _radius = 0.5f;
    float _height = 2.0f;
    bool _autoBraking = true;
    mutable ClampLog _clampLog;  // what was reported of the settings above

    // Run time
    bool _updatePosition = true;
    bool _updateRotation = true;
    bool _isStopped = false;
    NavMeshSystem* _system = nullptr;  // set between OnEnable and OnDisable
    int _crowdIndex = -1;
    bool _hasDestination = false;
    bool _destinationPending = false;  // had one when it fell off the mesh; planned on re-attaching
    bool _arrived = false;
    NavMeshPathStatus _pathStatus = NavMeshPathStatus::Invalid;
    Vector3 _target;       // as requested, re-planned after rebuilds
    Vector3 _destination;  // its mesh point
    Vector3 _lastWritten;  // transform position after our last write; other writes are moves
    Vector3 _lastAttachAttempt;
    bool _attachAttempted = false;
    Vector3 _stepStart;         // mesh position before the crowd's step
    bool _stepStarted = false;  // _stepStart belongs to the step now running
};

}  // namespace eng
