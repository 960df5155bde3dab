#include "engine/nav/NavMeshAgent.h"

#include "engine/core/Failure.h"
#include "engine/nav/DetourVectors.h"

#include <DetourCommon.h>
#include <DetourCrowd.h>
#include <DetourNavMeshQuery.h>

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshObstacle.h"
#include "engine/nav/NavMeshSystem.h"

namespace eng {
namespace {

using detour::Finite;
using detour::Ptr;
using detour::ToVector;

// The crowd's corridor holds this many polygons; longer paths are walked in
// stages (the crowd re-plans as the end of the corridor comes near).
constexpr int kCorridorPolygons = 256;
// Metres the transform may differ from our last write before it counts as
// moved by someone else (float noise of parent matrices stays below this).
constexpr float kExternalMoveTolerance = 1e-3f;
// Metres from the path end that count as arrived when the stopping distance
// is zero; the crowd eases in asymptotically and would never quite reach it.
constexpr float kArrivalTolerance = 0.05f;
// Squared metres per second below which the agent is not turned.
constexpr float kTurnMinSpeedSqr = 1e-4f;

}  // namespace

void NavMeshAgent::Reflect(Fields& f) {
    f("speed", _speed);
    f("angularSpeed", _angularSpeed);
    f("acceleration", _acceleration);
    f("stoppingDistance", _stoppingDistance);
    f("radius", _radius);
    f("height", _height);
    f("autoBraking", _autoBraking);
}

// ---------------------------------------------------------------------------
// Lifecycle and crowd slot

void NavMeshAgent::OnEnable() {
    _system = NavMeshSystem::Get();
    if (!_system) return;
    _system->AddAgent(*this);
    _hasDestination = false;
    _destinationPending = false;
    _arrived = false;
    Attach(Transform().Position());
}

void NavMeshAgent::OnDisable() {
    Detach();
    if (_system) _system->RemoveAgent(*this);
    _system = nullptr;
    _hasDestination = false;
    _destinationPending = false;
    _arrived = false;
    _attachAttempted = false;
}

dtCrowdAgent* NavMeshAgent::CrowdAgent() const {
    if (!_system || _crowdIndex < 0) return nullptr;
    dtCrowd* crowd = _system->Crowd();
    if (!crowd) return nullptr;
    dtCrowdAgent* agent = crowd->getEditableAgent(_crowdIndex);
    return agent && agent->active ? agent : nullptr;
}

dtCrowdAgentParams NavMeshAgent::CrowdParams() const {
    dtCrowdAgentParams p{};
    p.radius = _clampLog.Clamp(*this, "radius", _radius, 0.05f, NavMeshSystem::kMaxAgentRadius);
    p.height = _clampLog.AtLeast(*this, "height", _height, 0.1f);
    p.maxAcceleration = _clampLog.AtLeast(*this, "acceleration", _acceleration, 0.0f);
    // Braking is the crowd slowing to a zero top speed: the corridor (and
    // so the path and the remaining distance) stays as it was.
    p.maxSpeed = (_isStopped || _arrived) ? 0.0f : _clampLog.AtLeast(*this, "speed", _speed, 0.0f);
    p.collisionQueryRange = p.radius * 12.0f;
    p.pathOptimizationRange = p.radius * 30.0f;
    p.separationWeight = 2.0f;
    p.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO |
                    DT_CROWD_OBSTACLE_AVOIDANCE | DT_CROWD_SEPARATION;
    p.obstacleAvoidanceType = 0;
    p.queryFilterType = 0;
    p.userData = nullptr;
    return p;
}

void NavMeshAgent::ApplyParams() {
    if (!CrowdAgent()) return;
    const dtCrowdAgentParams params = CrowdParams();
    _system->Crowd()->updateAgentParameters(_crowdIndex, &params);
}

bool NavMeshAgent::Attach(Vector3 position) {
    Detach();
    _attachAttempted = true;
    _lastAttachAttempt = position;
    NavMeshData* mesh = _system ? _system->CurrentMesh() : nullptr;
    dtCrowd* crowd = _system ? _system->Crowd() : nullptr;
    if (!mesh || !crowd || !Finite(position)) return false;
    Vector3 nearest;
    if (!mesh->FindNearestPoly(position, mesh->PointQueryExtents(), NavMesh::AllAreas, nearest)) return false;
    const dtCrowdAgentParams params = CrowdParams();
    _crowdIndex = crowd->addAgent(Ptr(nearest), &params);
    if (_crowdIndex < 0) {
        Fail("NavMeshAgent on '" + GameObject().Name() + "'", "the crowd is full", "it stays off the mesh");
        return false;
    }
    if (!IsOnNavMesh()) {
        Detach();
        return false;
    }
    // The transform follows at the next step; until then it is where the caller put it.
    _lastWritten = Transform().Position();
    return true;
}

void NavMeshAgent::Detach() {
    if (_system && _system->Crowd() && _crowdIndex >= 0) _system->Crowd()->removeAgent(_crowdIndex);
    _crowdIndex = -1;
}

NavMeshAgent::Snapshot NavMeshAgent::TakeSnapshot() const {
    Snapshot s;
    const dtCrowdAgent* agent = CrowdAgent();
    s.position =
        agent && agent->state != DT_CROWDAGENT_STATE_INVALID ? ToVector(agent->npos) : Transform().Position();
    s.hasDestination = _hasDestination || _destinationPending;
    s.target = _target;
    if (agent && agent->state != DT_CROWDAGENT_STATE_INVALID) s.velocity = ToVector(agent->vel);
    return s;
}

bool NavMeshAgent::HoldsStalePolygons(const dtNavMesh& mesh) const {
    const dtCrowdAgent* agent = CrowdAgent();
    if (!agent || agent->state == DT_CROWDAGENT_STATE_INVALID) return false;
    const dtPathCorridor& corridor = agent->corridor;
    for (int i = 0; i < corridor.getPathCount(); ++i) {
        if (!mesh.isValidPolyRef(corridor.getPath()[i])) return true;
    }
    return agent->targetRef != 0 && !mesh.isValidPolyRef(agent->targetRef);
}

void NavMeshAgent::Restore(const Snapshot& snapshot) {
    _arrived = false;
    _hasDestination = false;
    // Off the mesh for now: the destination waits for the next attachment.
    _destinationPending = snapshot.hasDestination;
    _target = snapshot.target;
    if (!Attach(snapshot.position)) return;
    if (snapshot.hasDestination) Plan(snapshot.target);
    // A fresh crowd slot starts at rest; one re-attached every frame under a moving platform
    // would otherwise never get up to speed.
    if (dtCrowdAgent* agent = CrowdAgent()) dtVcopy(agent->vel, Ptr(snapshot.velocity));
}

// ---------------------------------------------------------------------------
// Per-frame step (NavMeshSystem::AfterUpdate)

void NavMeshAgent::BeforeStep() {
    const Vector3 position = Transform().Position();
    if (!IsOnNavMesh()) {
        // Off the mesh: try again whenever something moved us.
        if (!_attachAttempted || Vector3::Distance(position, _lastAttachAttempt) > kExternalMoveTolerance) {
            Snapshot moved = TakeSnapshot();
            moved.position = position;
            moved.velocity = Vector3::Zero();
            Restore(moved);
        }
        return;
    }
    if (_updatePosition && Vector3::Distance(position, _lastWritten) > kExternalMoveTolerance) {
        // Someone else placed the transform: continue from there, same destination.
        Snapshot moved = TakeSnapshot();
        moved.position = position;
        moved.velocity = Vector3::Zero();  // placed, not carried: it starts from rest
        Restore(moved);
    }
    const dtCrowdAgent* agent = CrowdAgent();
    _stepStarted = agent && agent->state != DT_CROWDAGENT_STATE_INVALID;
    if (_stepStarted) _stepStart = ToVector(agent->npos);
}

void NavMeshAgent::AfterStep(float deltaTime) {
    dtCrowdAgent* agent = CrowdAgent();
    if (!agent || agent->state == DT_CROWDAGENT_STATE_INVALID) return;
    HoldAtBlocking(deltaTime);
    _stepStarted = false;

    if (_hasDestination && !_arrived && agent->targetState == DT_CROWDAGENT_TARGET_VALID) {
        bool atEnd = agent->ncorners == 0;
        if (!atEnd && (agent->cornerFlags[agent->ncorners - 1] & DT_STRAIGHTPATH_END)) {
            float remaining = dtVdist(agent->npos, agent->cornerVerts);
            for (int i = 1; i < agent->ncorners; ++i)
                remaining += dtVdist(&agent->cornerVerts[(i - 1) * 3], &agent->cornerVerts[i * 3]);
            const float stopping = _clampLog.AtLeast(*this, "stoppingDistance", _stoppingDistance, 0.0f);
            atEnd = remaining <= std::max(stopping, kArrivalTolerance);
        }
        if (atEnd) {
            _arrived = true;
            ApplyParams();
        }
    }

    if (_updatePosition) WriteTransform();
    if (_updateRotation) {
        Vector3 flat = ToVector(agent->vel);
        flat.y = 0.0f;
        if (flat.SqrMagnitude() > kTurnMinSpeedSqr) {
            eng::Transform& t = Transform();
            const Quaternion target = Quaternion::LookRotation(flat);
            t.SetRotation(Quaternion::RotateTowards(
                t.Rotation(), target,
                _clampLog.AtLeast(*this, "angularSpeed", _angularSpeed, 0.0f) * deltaTime));
        }
    }
}

void NavMeshAgent::WriteTransform() {
    const dtCrowdAgent* agent = CrowdAgent();
    if (!agent) return;
    Transform().SetPosition(ToVector(agent->npos));
    _lastWritten = Transform().Position();
}

// ---------------------------------------------------------------------------
// Paths

bool NavMeshAgent::Plan(Vector3 target) {
    dtCrowdAgent* agent = CrowdAgent();
    NavMeshData* mesh = _system ? _system->CurrentMesh() : nullptr;
    if (!agent || !mesh || agent->state == DT_CROWDAGENT_STATE_INVALID || !Finite(target)) return false;
    dtCrowd& crowd = *_system->Crowd();
    const dtQueryFilter* filter = crowd.getFilter(0);

    Vector3 end;
    const dtPolyRef endRef = mesh->FindNearestPoly(target, mesh->PointQueryExtents(), NavMesh::AllAreas, end);
    if (!endRef) return false;

    std::array<dtPolyRef, kCorridorPolygons> path{};
    int count = 0;
    const dtStatus status = mesh->Query().findPath(agent->corridor.getFirstPoly(), endRef, agent->npos,
                                                   Ptr(end), filter, path.data(), &count, kCorridorPolygons);
    if (dtStatusFailed(status) || count == 0) return false;
    const bool partial = path[count - 1] != endRef;
    Vector3 corridorEnd = end;
    if (partial) {
        float closest[3];
        if (dtStatusFailed(mesh->Query().closestPointOnPoly(path[count - 1], Ptr(end), closest, nullptr)))
            return false;
        corridorEnd = ToVector(closest);
    }

    // Planned here rather than by the crowd's next update so the path is
    // known the moment SetDestination returns; the crowd takes it over as if
    // it had found it itself.
    crowd.requestMoveTarget(_crowdIndex, endRef, Ptr(end));
    agent->corridor.setCorridor(Ptr(corridorEnd), path.data(), count);
    agent->boundary.reset();
    agent->partial = partial;
    agent->targetState = DT_CROWDAGENT_TARGET_VALID;
    agent->targetReplanTime = 0.0f;

    _hasDestination = true;
    _destinationPending = false;
    _arrived = false;
    _target = target;
    _destination = end;
    _pathStatus = partial ? NavMeshPathStatus::Partial : NavMeshPathStatus::Complete;
    ApplyParams();
    return true;
}

bool NavMeshAgent::SetDestination(Vector3 target) {
    _destinationPending = false;
    return Plan(target);
}

void NavMeshAgent::ResetPath() {
    _hasDestination = false;
    _destinationPending = false;
    _arrived = false;
    _pathStatus = NavMeshPathStatus::Invalid;
    dtCrowdAgent* agent = CrowdAgent();
    if (!agent) return;
    _system->Crowd()->resetMoveTarget(_crowdIndex);
    // The crowd leaves the last desired velocity in place for agents without
    // a target; clear it so the agent brakes instead of drifting on.
    dtVset(agent->dvel, 0, 0, 0);
    ApplyParams();
}

bool NavMeshAgent::Warp(Vector3 position) {
    if (!Finite(position)) return false;
    if (!IsActiveAndEnabled() || !_system) {
        Transform().SetPosition(position);
        return false;
    }
    _hasDestination = false;
    _destinationPending = false;
    _arrived = false;
    _pathStatus = NavMeshPathStatus::Invalid;
    if (!Attach(position)) {
        Transform().SetPosition(position);
        _lastAttachAttempt = position;
        return false;
    }
    if (_updatePosition) WriteTransform();
    return true;
}

bool NavMeshAgent::Blocked(const Vector3& from, const Vector3& to) const {
    if (!_system) return false;
    for (const NavMeshObstacle* obstacle : _system->Obstacles()) {
        if (obstacle->Carving() || !obstacle->BlocksAgents() || !obstacle->IsActiveAndEnabled()) continue;
        // An agent already inside may leave; it may not go in.
        if (obstacle->FootprintContains(to, _radius) && !obstacle->FootprintContains(from, _radius))
            return true;
    }
    return false;
}

bool NavMeshAgent::ClearOfBlocking(const Vector3& from, Vector3& target) const {
    if (!Blocked(from, target)) return true;
    // Slide along a blocking obstacle by the part of the move that stays clear of it.
    const Vector3 offset = target - from;
    const Vector3 alongX = from + Vector3(offset.x, 0, 0);
    const Vector3 alongZ = from + Vector3(0, 0, offset.z);
    if (!Blocked(from, alongX) && std::abs(offset.x) >= std::abs(offset.z)) {
        target = alongX;
    } else if (!Blocked(from, alongZ)) {
        target = alongZ;
    } else if (!Blocked(from, alongX)) {
        target = alongX;
    } else {
        return false;
    }
    return true;
}

void NavMeshAgent::Move(Vector3 offset) {
    dtCrowdAgent* agent = CrowdAgent();
    NavMeshData* mesh = _system ? _system->CurrentMesh() : nullptr;
    if (!agent || !mesh || agent->state == DT_CROWDAGENT_STATE_INVALID || !Finite(offset)) return;
    const Vector3 from = ToVector(agent->npos);
    Vector3 target = from + offset;
    if (!ClearOfBlocking(from, target)) return;
    // The corridor slides along the surface and keeps the path's start in step.
    if (agent->corridor.movePosition(Ptr(target), &mesh->Query(), _system->Crowd()->getFilter(0)))
        dtVcopy(agent->npos, agent->corridor.getPos());
    if (_updatePosition) WriteTransform();
}

void NavMeshAgent::HoldAtBlocking(float deltaTime) {
    dtCrowdAgent* agent = CrowdAgent();
    NavMeshData* mesh = _system ? _system->CurrentMesh() : nullptr;
    if (!agent || !mesh || !_stepStarted) return;
    const Vector3 reached = ToVector(agent->npos);
    Vector3 target = reached;
    if (ClearOfBlocking(_stepStart, target)) {
        if (target == reached) return;
    } else {
        target = _stepStart;
    }
    // The crowd walked its path into the obstacle: take the step back to what stays clear of it.
    if (agent->corridor.movePosition(Ptr(target), &mesh->Query(), _system->Crowd()->getFilter(0)))
        dtVcopy(agent->npos, agent->corridor.getPos());
    const Vector3 moved = ToVector(agent->npos) - _stepStart;
    dtVcopy(agent->vel, Ptr(deltaTime > 0.0f ? moved * (1.0f / deltaTime) : Vector3::Zero()));
}

// ---------------------------------------------------------------------------
// Settings and state

void NavMeshAgent::SetSpeed(float metresPerSecond) {
    _speed = metresPerSecond;
    ApplyParams();
}

void NavMeshAgent::SetAcceleration(float metresPerSecondSquared) {
    _acceleration = metresPerSecondSquared;
    ApplyParams();
}

void NavMeshAgent::SetRadius(float metres) {
    _radius = metres;
    ApplyParams();
}

void NavMeshAgent::SetHeight(float metres) {
    _height = metres;
    ApplyParams();
}

void NavMeshAgent::SetIsStopped(bool stopped) {
    _isStopped = stopped;
    ApplyParams();
}

void NavMeshAgent::SetUpdatePosition(bool on) {
    if (on && !_updatePosition) {
        // Not a move by someone else: the transform is to catch up with us.
        _lastWritten = Transform().Position();
    }
    _updatePosition = on;
}

Vector3 NavMeshAgent::Velocity() const {
    const dtCrowdAgent* agent = CrowdAgent();
    return agent ? ToVector(agent->vel) : Vector3::Zero();
}

void NavMeshAgent::SetVelocity(Vector3 velocity) {
    dtCrowdAgent* agent = CrowdAgent();
    if (!agent || !Finite(velocity)) return;
    dtVcopy(agent->vel, Ptr(velocity));
}

Vector3 NavMeshAgent::DesiredVelocity() const {
    const dtCrowdAgent* agent = CrowdAgent();
    return agent ? ToVector(agent->nvel) : Vector3::Zero();
}

bool NavMeshAgent::IsOnNavMesh() const {
    const dtCrowdAgent* agent = CrowdAgent();
    return agent && agent->state != DT_CROWDAGENT_STATE_INVALID;
}

bool NavMeshAgent::HasPath() const {
    return _hasDestination && IsOnNavMesh();
}

NavMeshPathStatus NavMeshAgent::PathStatus() const {
    return HasPath() ? _pathStatus : NavMeshPathStatus::Invalid;
}

float NavMeshAgent::RemainingDistance() const {
    const dtCrowdAgent* agent = CrowdAgent();
    NavMeshData* mesh = _system ? _system->CurrentMesh() : nullptr;
    if (!HasPath() || !agent || !mesh) return 0.0f;
    const dtPathCorridor& corridor = agent->corridor;
    const Vector3 position = ToVector(agent->npos);
    const Vector3 end = ToVector(corridor.getTarget());
    const float length = mesh->StraightPathLength(position, end, corridor.getPath(), corridor.getPathCount());
    return length >= 0.0f ? length : Vector3::Distance(position, end);
}

Vector3 NavMeshAgent::NextPosition() const {
    const dtCrowdAgent* agent = CrowdAgent();
    return agent ? ToVector(agent->npos) : Transform().Position();
}

Vector3 NavMeshAgent::SteeringTarget() const {
    const dtCrowdAgent* agent = CrowdAgent();
    if (!agent) return Transform().Position();
    if (HasPath() && agent->ncorners > 0) return ToVector(agent->cornerVerts);
    if (HasPath()) return ToVector(agent->corridor.getTarget());
    return ToVector(agent->npos);
}

Vector3 NavMeshAgent::Destination() const {
    return HasPath() ? _destination : Transform().Position();
}

}  // namespace eng
