// Walks a looping route of points, waiting a while at each. A point the agent
// cannot reach (no mesh near it, no complete path) counts as reached, so the
// route goes on after the stay. An empty route means standing still: the
// state does not enter, and a route emptied while walking stops the walk.
#pragma once

#include <vector>

#include "engine/math/Vector3.h"
#include "engine/rx/Subscription.h"
#include "game/ai/AIStateBase.h"

namespace game {

class AIPatrolState : public AIStateBase {
public:
    /// Replaces the route; the next point walked to is its first.
    void SetWayPoints(const std::vector<eng::Vector3>& waypoints);
    void ClearPoints();
    const std::vector<eng::Vector3>& WayPoints() const { return _wayPoints; }
    /// The index of the point walked to last (-1 before the first).
    int CurrentWaypointIndex() const { return _curWaypointIndex; }
    /// Where the agent is walking now (the mesh point of the current waypoint).
    eng::Vector3 Destination() const { return _destination; }

    bool CanEnter() override;
    bool CanExit() override;
    void EnterState() override;
    void ExitState() override;
    void Reflect(eng::Fields& f) override;

protected:
    void StopRunning() override;

private:
    void MoveToNextPoint();
    void CheckArrival();
    void Arrive();

    /// Arrival distance. [Limit: >= 0] [Units: m]
    float _distanceCheckTreshold = 0.1f;
    /// Longest walk to one point before it counts as reached. [Limit: >= 0] [Units: s]
    float _maxDuration = 5;
    /// Wait at each point. [Limit: >= 0] [Units: s]
    float _stayTime = 1;
    std::vector<eng::Vector3> _wayPoints;
    int _curWaypointIndex = -1;

    eng::Vector3 _destination = eng::Vector3::Zero();
    float _elapsed = 0;
    eng::Subscription _frameCheck;
    eng::Subscription _stayTimer;
};

}  // namespace game
