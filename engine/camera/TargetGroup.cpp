/*
 * Keeps a list of weighted members and reduces it to one point or one sphere. Adding clamps weight
 * and radius and updates an existing entry in place; the sphere is built on the centre, and both
 * skip members without a target or a positive weight. A static lookup lets callers treat a group's
 * object and a plain transform alike.
 */
#include "engine/camera/TargetGroup.h"

#include <algorithm>

#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"

namespace eng {

void TargetGroupMember::Reflect(Fields& f) {
    f("target", target);
    f("weight", weight);
    f("radius", radius);
}

void TargetGroup::AddMember(eng::Transform& target, float weight, float radius) {
    weight = _clampLog.AtLeast(*this, "member weight", weight, 0.0f);
    radius = _clampLog.AtLeast(*this, "member radius", radius, 0.0f);
    for (TargetGroupMember& member : _members) {
        if (member.target.Get() == &target) {
            member.weight = weight;
            member.radius = radius;
            return;
        }
    }
    _members.push_back({Ref<eng::Transform>(&target), weight, radius});
}

void TargetGroup::RemoveMember(const eng::Transform& target) {
    std::erase_if(_members, [&](const TargetGroupMember& m) { return m.target.Get() == &target; });
}

// An empty list counts as empty too, since none_of is true over no elements.
bool TargetGroup::IsEmpty() const {
    return std::none_of(_members.begin(), _members.end(),
                        [](const TargetGroupMember& m) { return m.target && m.weight > 0.0f; });
}

Vector3 TargetGroup::Centre() const {
    Vector3 sum;
    float weights = 0.0f;
    for (const TargetGroupMember& member : _members) {
        // Weights filled in through Reflect don't pass AddMember's clamp, so zero and negative
        // ones are skipped here.
        if (!member.target || member.weight <= 0.0f) continue;
        sum += member.target->Position() * member.weight;
        weights += member.weight;
    }
    // Members at x = 0 with weight 1 and x = 4 with weight 3 give 12 / 4 = 3. The test also
    // prevents a division by zero.
    return weights > 0.0f ? sum / weights : Transform().Position();
}

BoundingSphere TargetGroup::Sphere() const {
    BoundingSphere sphere{Centre(), 0.0f};
    for (const TargetGroupMember& member : _members) {
        if (!member.target || member.weight <= 0.0f) continue;
        // A member 3 units from the centre with radius 1 needs a sphere of radius 4. Weight shifts
        // the centre but doesn't scale the reach.
        const float reach = Vector3::Distance(sphere.centre, member.target->Position()) + member.radius;
        sphere.radius = std::max(sphere.radius, reach);
    }
    return sphere;
}

Vector3 TargetGroup::PositionOf(const eng::Transform& target) {
    const TargetGroup* group = target.GameObject().GetComponent<TargetGroup>();
    if (group && group->IsActiveAndEnabled()) return group->Centre();
    return target.Position();
}

void TargetGroup::Reflect(Fields& f) {
    f("members", _members);
}

}  // namespace eng
