// Several transforms framed as one camera target: weighted members with a radius. The group stands
// for the weighted centre of its members, with a bounding sphere around them; a virtual camera
// following or looking at the group's object aims at that centre.
#pragma once

#include <vector>

#include "engine/core/ClampLog.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/math/Vector3.h"

namespace eng {

struct TargetGroupMember {
    Ref<eng::Transform> target;
    /// Share in the centre; 0 leaves the member out. [Limit: >= 0] [Units: share]
    float weight = 1.0f;
    /// Room the member takes up around its position. [Limit: >= 0] [Units: m]
    float radius = 0.0f;

    void Reflect(Fields& f);
};

struct BoundingSphere {
    Vector3 centre;
    float radius = 0.0f;  ///< World units.
};

class TargetGroup final : public Component {
public:
    const std::vector<TargetGroupMember>& Members() const { return _members; }
    /// Adds target, or updates its weight and radius when it is already a member; a negative
    /// weight or radius is read as 0, with one warning per group.
    void AddMember(eng::Transform& target, float weight = 1.0f, float radius = 0.0f);
    void RemoveMember(const eng::Transform& target);
    /// True when no member is alive with a weight above 0.
    bool IsEmpty() const;

    /// Weighted mean of the members' positions; the group object's own position when empty.
    Vector3 Centre() const;
    /// Centred on Centre(), just large enough for every weighted member and its radius.
    BoundingSphere Sphere() const;

    /// Where a camera target is: the group's centre for an enabled group's object, else its position.
    static Vector3 PositionOf(const eng::Transform& target);

    /// "members": list of {"target", "weight", "radius"}.
    void Reflect(Fields& f) override;

private:
    std::vector<TargetGroupMember> _members;
    ClampLog _clampLog;  // what was reported of the members added
};

}  // namespace eng
