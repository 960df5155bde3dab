/*
 * Turns a box or capsule attached to a transform into a volume to cut out of the navigation mesh,
 * and requests rebuilds where that volume changes. The pose and bounds last handed over for
 * carving are remembered; NeedsRecarve compares the current pose with them, and each later request
 * covers the old place together with the new one. MarkCarved overwrites that memory, so the old
 * bounds must be read before it runs. AppendCarveVolume supplies the geometry itself, while
 * FootprintContains tests points in local space whether or not the obstacle carves.
 */
#include "engine/nav/NavMeshObstacle.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Matrix4x4.h"
#include "engine/nav/NavMeshSystem.h"

namespace eng {
namespace {

constexpr int kCapsuleSides = 12;  // polygon standing in for a capsule's circular footprint

// Twice the signed area of triangle o, a, b in the x-z plane: positive for a left turn with x to
// the right and z up, 0 when the points line up. For (0,0), (1,0), (1,1) it gives 1.
float Cross2(const Vector3& o, const Vector3& a, const Vector3& b) {
    return (a.x - o.x) * (b.z - o.z) - (a.z - o.z) * (b.x - o.x);
}

// Convex hull of the points' ground-plane projection (monotone chain).
std::vector<Vector3> Hull(std::vector<Vector3> points) {
    // The chain needs its points in order of x, with ties settled by z.
    std::sort(points.begin(), points.end(),
              [](const Vector3& a, const Vector3& b) { return a.x < b.x || (a.x == b.x && a.z < b.z); });
    if (points.size() < 3) return points;
    std::vector<Vector3> hull(points.size() * 2);
    size_t k = 0;
    // Builds the lower chain. Popping on 0 as well as on right turns removes collinear and
    // duplicate points, so the eight corners of an upright box end up as four.
    for (const Vector3& p : points) {
        while (k >= 2 && Cross2(hull[k - 2], hull[k - 1], p) <= 0)
            --k;
        hull[k++] = p;
    }
    // Walks back from the second-last point for the upper chain; the lower limit stops it from
    // popping points of the finished lower chain.
    for (size_t i = points.size() - 1, lower = k + 1; i-- > 0;) {
        while (k >= lower && Cross2(hull[k - 2], hull[k - 1], points[i]) <= 0)
            --k;
        hull[k++] = points[i];
    }
    // The walk ends on the point it began with, so that repeated last entry is dropped.
    hull.resize(k > 1 ? k - 1 : k);
    return hull;
}

// One of the three differences is enough. A threshold of 0.1 means more than 0.1 m of travel, 1
// degree of turn or 0.01 of scale change.
bool PosesDiffer(const Vector3& p0, const Quaternion& r0, const Vector3& s0, const Vector3& p1,
                 const Quaternion& r1, const Vector3& s1, float threshold) {
    // A turn of one degree moves a one-metre arm by about 1.7 cm; threshold
    // metres and threshold-times-ten degrees are treated alike.
    return Vector3::Distance(p0, p1) > threshold || Quaternion::Angle(r0, r1) > threshold * 10.0f ||
           Vector3::Distance(s0, s1) > threshold * 0.1f;
}

}  // namespace

// The setters do not run here, so a value changed through f requests no recarve by itself.
void NavMeshObstacle::Reflect(Fields& f) {
    f("shape", _shape);
    f("center", _center);
    f("size", _size);
    f("radius", _radius);
    f("height", _height);
    f("carving", _carving);
    f("carveOnlyStationary", _carveOnlyStationary);
    f("moveThreshold", _moveThreshold);
    f("timeToStationary", _timeToStationary);
    f("blocksAgents", _blocksAgents);
}

bool NavMeshObstacle::FootprintContains(const Vector3& point, float margin) const {
    const eng::Transform& t = Transform();
    const Vector3 local = t.InverseTransformPoint(point) - _center;
    const Vector3 scale = t.LossyScale();
    const auto widened = [margin](float half, float axisScale) {
        const float s = std::abs(axisScale);
        return s > 1e-5f ? half + margin / s : half;
    };
    constexpr float kBelow = 2.0f;  // metres under the bottom that still count (an agent's feet)
    const float halfHeight = (_shape == NavMeshObstacleShape::Box ? _size.y : _height) * 0.5f;
    const float below = std::abs(scale.y) > 1e-5f ? kBelow / std::abs(scale.y) : kBelow;
    // The margin widens only the sides; the top stays exact and the bottom has its own allowance.
    if (local.y < -halfHeight - below || local.y > halfHeight) return false;
    if (_shape == NavMeshObstacleShape::Box) {
        return std::abs(local.x) <= widened(_size.x * 0.5f, scale.x) &&
               std::abs(local.z) <= widened(_size.z * 0.5f, scale.z);
    }
    // A capsule is tested as a cylinder of its full height, ignoring the rounded ends.
    const float radius = widened(_radius, std::max(std::abs(scale.x), std::abs(scale.z)));
    return local.x * local.x + local.z * local.z <= radius * radius;
}

NavMeshObstacle::Pose NavMeshObstacle::CurrentPose() const {
    const eng::Transform& t = Transform();
    return {t.Position(), t.Rotation(), t.LossyScale()};
}

// Makes the present pose the baseline for both the move test and the stillness test, and restarts
// the wait.
void NavMeshObstacle::MarkCarved() {
    _carved = CurrentPose();
    _observed = _carved;
    _carvedBounds = WorldBounds();
    _stationaryTime = 0.0f;
}

// MarkCarved runs even without carving, so that a later SetCarving(true) has bounds to start from.
void NavMeshObstacle::OnEnable() {
    NavMeshSystem* system = NavMeshSystem::Get();
    if (!system) return;
    system->AddObstacle(*this);
    MarkCarved();
    if (_carving) system->RequestRebuildTouching(_carvedBounds);
}

// The obstacle may have moved since its last carve, so the area covers both the old hole and the
// present place.
void NavMeshObstacle::OnDisable() {
    NavMeshSystem* system = NavMeshSystem::Find();
    if (!system) return;
    system->RemoveObstacle(*this);
    if (_carving) {
        Bounds area = _carvedBounds;
        area.Encapsulate(WorldBounds());
        system->RequestRebuildTouching(area);
    }
}

// Expects the changed member to be stored already: WorldBounds then gives the new shape while
// _carvedBounds still holds the old one. An inactive obstacle skips this, as OnEnable takes a
// fresh baseline later.
void NavMeshObstacle::RequestRecarve() {
    if (!IsActiveAndEnabled()) return;
    NavMeshSystem* system = NavMeshSystem::Find();
    if (!system) return;
    Bounds area = _carvedBounds;
    area.Encapsulate(WorldBounds());
    MarkCarved();
    system->RequestRebuildTouching(area);
}

void NavMeshObstacle::SetShape(NavMeshObstacleShape shape) {
    _shape = shape;
    if (_carving) RequestRecarve();
}
void NavMeshObstacle::SetCenter(Vector3 local) {
    _center = local;
    if (_carving) RequestRecarve();
}
void NavMeshObstacle::SetSize(Vector3 local) {
    _size = local;
    if (_carving) RequestRecarve();
}
void NavMeshObstacle::SetRadius(float local) {
    _radius = local;
    if (_carving) RequestRecarve();
}
void NavMeshObstacle::SetHeight(float local) {
    _height = local;
    if (_carving) RequestRecarve();
}
// Requests a rebuild in both directions, since switching carving off must fill the hole again.
void NavMeshObstacle::SetCarving(bool carving) {
    if (_carving == carving) return;
    _carving = carving;
    RequestRecarve();
}

// Returns true once per accepted move and writes touched only then, because MarkCarved makes the
// new pose the baseline.
bool NavMeshObstacle::NeedsRecarve(float deltaTime, Bounds& touched) {
    if (!_carving) return false;
    const Pose now = CurrentPose();
    // Comparing with the carved pose instead of the previous check lets slow drift add up: at 0.03
    // m per check, a threshold of 0.1 is passed on the fourth. Moving back within the threshold
    // cancels the wait.
    if (!PosesDiffer(now.position, now.rotation, now.scale, _carved.position, _carved.rotation, _carved.scale,
                     _moveThreshold)) {
        _stationaryTime = 0.0f;
        return false;
    }
    if (_carveOnlyStationary) {
        // Any motion since the last check restarts the wait.
        constexpr float kStill = 1e-4f;
        const bool moving = PosesDiffer(now.position, now.rotation, now.scale, _observed.position,
                                        _observed.rotation, _observed.scale, kStill);
        _observed = now;
        if (moving) {
            _stationaryTime = 0.0f;
            return false;
        }
        // With a wait of 0.5 s and checks 0.2 s apart, the third still check reaches 0.6 and
        // passes. A negative step counts as 0.
        _stationaryTime += std::max(deltaTime, 0.0f);
        if (_stationaryTime < _timeToStationary) return false;
    }
    touched = _carvedBounds;
    touched.Encapsulate(WorldBounds());
    MarkCarved();
    return true;
}

Bounds NavMeshObstacle::WorldBounds() const {
    const Matrix4x4& m = Transform().LocalToWorldMatrix();
    if (_shape == NavMeshObstacleShape::Box) {
        const Vector3 half = _size * 0.5f;
        Bounds b(m.MultiplyPoint3x4(_center), Vector3::Zero());
        // The three low bits of i choose the sign per axis, so 5 (binary 101) is +x, -y, +z.
        for (int i = 0; i < 8; ++i) {
            const Vector3 corner{(i & 1) ? half.x : -half.x, (i & 2) ? half.y : -half.y,
                                 (i & 4) ? half.z : -half.z};
            b.Encapsulate(m.MultiplyPoint3x4(_center + corner));
        }
        return b;
    }
    // The wider of the x and z scales sets the radius, and axis reaches from the centre to the
    // middle of each end sphere. Height 2 and radius 0.5 at scale 1 give 0.5; a height below the
    // diameter gives 0, leaving a sphere.
    const Vector3 scale = Transform().LossyScale();
    const float radius = std::max(0.0f, _radius) * std::max(std::fabs(scale.x), std::fabs(scale.z));
    const Vector3 axis = Transform().Up() * std::max(0.0f, _height * 0.5f * std::fabs(scale.y) - radius);
    const Vector3 c = m.MultiplyPoint3x4(_center);
    Bounds b(c, Vector3::Zero());
    b.Encapsulate(c + axis);
    b.Encapsulate(c - axis);
    b.Expand(radius * 2.0f);
    return b;
}

// Flattens the shape to a convex ground outline with a height range; nothing is appended when a
// point is not finite or the outline has no area.
void NavMeshObstacle::AppendCarveVolume(std::vector<NavMeshCarveVolume>& out, float agentHeight) const {
    const Matrix4x4& m = Transform().LocalToWorldMatrix();
    std::vector<Vector3> points;
    float bottom = INFINITY;
    float top = -INFINITY;
    if (_shape == NavMeshObstacleShape::Box) {
        const Vector3 half = _size * 0.5f;
        for (int i = 0; i < 8; ++i) {
            const Vector3 corner{(i & 1) ? half.x : -half.x, (i & 2) ? half.y : -half.y,
                                 (i & 4) ? half.z : -half.z};
            const Vector3 p = m.MultiplyPoint3x4(_center + corner);
            points.push_back(p);
            bottom = std::min(bottom, p.y);
            top = std::max(top, p.y);
        }
    } else {
        const Vector3 scale = Transform().LossyScale();
        const float radius = std::max(0.0f, _radius) * std::max(std::fabs(scale.x), std::fabs(scale.z));
        const Vector3 axis = Transform().Up() * std::max(0.0f, _height * 0.5f * std::fabs(scale.y) - radius);
        const Vector3 c = m.MultiplyPoint3x4(_center);
        // A ring around each end lets the hull cover a tilted capsule as well.
        for (const Vector3& end : {c + axis, c - axis}) {
            for (int i = 0; i < kCapsuleSides; ++i) {
                const float a = static_cast<float>(i) * 2.0f * 3.14159265f / kCapsuleSides;
                // The polygon's edges stay outside the circle.
                const float r = radius / std::cos(3.14159265f / kCapsuleSides);
                // The cosine of 15 degrees is about 0.966, so radius 1 puts the corners at 1.035
                // and the middle of each edge on the circle.
                points.push_back({end.x + r * std::cos(a), end.y, end.z + r * std::sin(a)});
            }
            // The ring's points all lie at the end's own height, so the sphere's radius is added
            // here.
            bottom = std::min(bottom, end.y - radius);
            top = std::max(top, end.y + radius);
        }
    }
    for (const Vector3& p : points) {
        if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z)) return;
    }
    NavMeshCarveVolume volume;
    volume.footprint = Hull(std::move(points));
    // Extends the volume down by one agent height, to take in ground without headroom: a bottom at
    // 1.5 and an agent of 2 give -0.5, so a floor at 0 lies inside.
    volume.minY = bottom - agentHeight;
    volume.maxY = top;
    if (volume.footprint.size() >= 3) out.push_back(std::move(volume));
}

}  // namespace eng
