// A box or upright capsule cut out of the walkable area (carving). The cut is
// made when a builder builds; enabling, disabling, resizing or moving the
// obstacle asks the builders around it for a rebuild. A moving obstacle is
// re-carved once it has stood still for timeToStationary seconds (or at once
// when carveOnlyStationary is off). A non-carving obstacle leaves the mesh and
// its paths whole; with blocksAgents on it still stops agents at its footprint,
// whether moved by Move or walking a path (a closed door a drawn path may cross
// once it is open).
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Bounds.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/nav/NavMeshBuildInput.h"

namespace eng {

enum class NavMeshObstacleShape {
    Capsule,  ///< Upright along the local y axis: radius and height.
    Box,      ///< Local centre and size, any rotation.
};

class NavMeshObstacle final : public Component {
public:
    NavMeshObstacleShape Shape() const { return _shape; }
    void SetShape(NavMeshObstacleShape shape);
    Vector3 Center() const { return _center; }
    void SetCenter(Vector3 local);
    Vector3 Size() const { return _size; }
    void SetSize(Vector3 local);
    float Radius() const { return _radius; }
    void SetRadius(float local);
    float Height() const { return _height; }
    void SetHeight(float local);
    bool Carving() const { return _carving; }
    void SetCarving(bool carving);
    bool CarveOnlyStationary() const { return _carveOnlyStationary; }
    void SetCarveOnlyStationary(bool on) { _carveOnlyStationary = on; }
    float MoveThreshold() const { return _moveThreshold; }
    void SetMoveThreshold(float metres) { _moveThreshold = metres; }
    float TimeToStationary() const { return _timeToStationary; }
    void SetTimeToStationary(float seconds) { _timeToStationary = seconds; }

    /// Agents (moved by Move or walking a path) do not enter its footprint while it is enabled
    /// and active.
    bool BlocksAgents() const { return _blocksAgents; }
    void SetBlocksAgents(bool blocks) { _blocksAgents = blocks; }
    /// Whether world point lies in the shape's ground footprint widened by margin (m), from
    /// 2 m below its bottom to its top.
    bool FootprintContains(const Vector3& point, float margin) const;

    /// World box around the obstacle's shape.
    Bounds WorldBounds() const;
    /// Appends the volume a build cuts out: floors up to agentHeight below the shape's bottom and
    /// up to its top lose their walkable area. Nothing for a degenerate or non-finite shape.
    void AppendCarveVolume(std::vector<NavMeshCarveVolume>& out, float agentHeight) const;
    /// Records the current pose as the one the mesh reflects (builders call it after a build).
    void MarkCarved();

    void Reflect(Fields& f) override;
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class NavMeshSystem;

    struct Pose {
        Vector3 position;
        Quaternion rotation;
        Vector3 scale;
    };
    Pose CurrentPose() const;
    /// Changed shape or switched on/off: rebuild where it was and where it is.
    void RequestRecarve();
    /// Called every rebuild phase; true (with the area to rebuild) when a move should re-carve.
    bool NeedsRecarve(float deltaTime, Bounds& touched);

    NavMeshObstacleShape _shape = NavMeshObstacleShape::Box;
    Vector3 _center;                 ///< Local offset of the shape.
    Vector3 _size = Vector3::One();  ///< Box: local size. [Limit: >= 0]
    float _radius = 0.5f;            ///< Capsule: local radius. [Limit: >= 0]
    float _height = 2.0f;            ///< Capsule: local height, end to end. [Limit: >= 0]
    bool _carving = true;            ///< Off: the obstacle is ignored by builds.
    bool _carveOnlyStationary = true;
    float _moveThreshold = 0.1f;     ///< Metres (or ~degrees of turn) before a move re-carves.
    float _timeToStationary = 0.5f;  ///< Seconds a moved obstacle must stand still before re-carving.
    bool _blocksAgents = false;      ///< Stops Move at the footprint (see BlocksAgents).

    Pose _carved;  // pose the mesh reflects (or will, once the requested build runs)
    Bounds _carvedBounds;
    Pose _observed;  // pose seen at the last check, to tell standing from moving
    float _stationaryTime = 0.0f;
};

}  // namespace eng
