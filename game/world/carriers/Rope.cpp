/*
 * Builds a hanging chain of physics links along a spline and can restore it to the laid shape.
 * Creation finds the spline, lays the links from the top down and records each one's pose; if the
 * rope sits under a pooled object, that object's before-rent event then triggers the restore. The
 * link list and the pose list run in parallel, so the same index must mean the same link in both.
 */
#include "game/world/carriers/Rope.h"

#include "engine/assets/Instantiate.h"
#include "engine/core/Failure.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody.h"
#include "engine/spline/Spline.h"
#include "game/core/PoolableObject.h"
#include "game/world/carriers/RopeSegment.h"

namespace game {

void Rope::Reflect(eng::Fields& f) {
    f("_segmentPrototype", _segmentPrototype);
    f("_segmentLength", _segmentLength);
    f("_segmentsCount", _segmentsCount);
    f("_rigid", _rigid);
    f("_dropCurve", _dropCurve);
    f("_math", _math);
}

void Rope::OnCreate() {
    // When a curve object is set, its spline replaces the authored _math, even with null if it has
    // none; LaySegments then reports the failure.
    if (eng::GameObject* curve = _dropCurve.Get()) _math.Reset(curve->GetComponent<eng::Spline>());
    LaySegments();
    if (PoolableObject* pooled = GameObject().GetComponentInParent<PoolableObject>()) {
        pooled->OnBeforeRentFromPoolAsObservable()
            .Subscribe([this] { ResetSegments(); })
            .AddTo(_compositeDisposable);
    }
}

void Rope::LaySegments() {
    if (_segmentsCount <= 0) return;
    const std::string owner = "Rope '" + GameObject().Name() + "'";
    eng::GameObject* prototype = _segmentPrototype.Get();
    if (!prototype || !prototype->GetComponent<RopeSegment>()) {
        eng::Fail(owner, "_segmentPrototype is missing or has no RopeSegment", "the rope has no links");
        return;
    }
    const eng::Spline* curve = _math.Get();
    if (!curve) {
        eng::Fail(owner, "_dropCurve has no Spline", "the rope has no links");
        return;
    }
    // A negative length counts as 0, which puts every link at the curve's start. With 0.1, link 3
    // lies 0.3 along the curve.
    const float spacing = std::max(0.0f, _segmentLength);
    eng::Rigidbody* upper = _rigid.Get();
    for (int i = 0; i < _segmentsCount; ++i) {
        const float distance = spacing * static_cast<float>(i);
        const eng::Vector3 position = curve->EvaluatePosition(distance);
        const eng::Vector3 tangent = curve->EvaluateTangent(distance);
        // A zero tangent gives no direction to face, so the link reuses the previous one, or
        // forward at the very start.
        if (tangent.SqrMagnitude() > 0) _dropTangent = tangent;
        eng::GameObject* copy = eng::InstantiateInactive(*prototype, &Transform());
        if (!copy) break;
        copy->Transform().SetPositionAndRotation(position, eng::Quaternion::LookRotation(_dropTangent));
        RopeSegment* segment = copy->GetComponent<RopeSegment>();
        copy->SetActive(true);
        segment->LinkWith(upper);
        upper = segment->Rigid();
        _segments.emplace_back(segment);
        // Local poses stay valid when the rope's object is moved for a later rent.
        _laidPoses.push_back({copy->Transform().LocalPosition(), copy->Transform().LocalRotation()});
    }
}

void Rope::ResetSegments() {
    for (size_t i = 0; i < _segments.size(); ++i) {
        RopeSegment* segment = _segments[i].Get();
        // A destroyed link is skipped, not removed, so later indexes still match their poses.
        if (!segment) continue;
        eng::Transform& transform = segment->Transform();
        transform.SetLocalPosition(_laidPoses[i].position);
        transform.SetLocalRotation(_laidPoses[i].rotation);
        if (eng::Rigidbody* body = segment->Rigid()) {
            body->SetVelocity(eng::Vector3::Zero());
            body->SetAngularVelocity(eng::Vector3::Zero());
        }
    }
}

void Rope::OnDestroy() {
    _compositeDisposable.Clear();
}

}  // namespace game
