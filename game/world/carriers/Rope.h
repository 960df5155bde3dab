// A rope hung along a curve: at creation it lays copies of a segment template
// at equal distances along the curve, each facing along it and hinged to the
// one before (the first to the rope's own rigid body), and lets physics swing
// them. Every rent lays the links back along the curve at rest, so a rope
// never starts a level still swinging from the last one.
#pragma once

#include <vector>

#include "engine/core/AssetRef.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/rx/SubscriptionGroup.h"

namespace eng {
class GameObject;
class Rigidbody;
class Spline;
}  // namespace eng

namespace game {

class RopeSegment;

class Rope : public eng::Component {
public:
    const std::vector<eng::Ref<RopeSegment>>& Segments() const { return _segments; }
    /// Lays every link back at its place on the curve, at rest.
    void ResetSegments();

    void OnCreate() override;
    void OnDestroy() override;
    void Reflect(eng::Fields& f) override;

private:
    void LaySegments();

    eng::AssetRef<eng::GameObject> _segmentPrototype;  ///< A template with a RopeSegment.
    float _segmentLength = 0.1f;                       ///< Spacing along the curve. [Limit: >= 0] [Units: m]
    int _segmentsCount = 0;                            ///< Links laid; 0 or less lays none.
    eng::Ref<eng::Rigidbody> _rigid;                   ///< What the first link hangs from (none: the world).
    eng::Ref<eng::GameObject> _dropCurve;              ///< The object with the curve to lay the rope along.
    eng::Ref<eng::Spline> _math;
    eng::Vector3 _dropTangent = eng::Vector3::Forward();
    std::vector<eng::Ref<RopeSegment>> _segments;

    struct Pose {
        eng::Vector3 position;
        eng::Quaternion rotation;
    };
    std::vector<Pose> _laidPoses;  ///< World poses at laying, relative to the rope.
    eng::SubscriptionGroup _compositeDisposable;
};

}  // namespace game
