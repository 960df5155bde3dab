/*
 * Holds what the ground line drawers share: the renderer and the drawing input, looked up once in
 * OnCreate, and a way to replace the whole line. A derived class that overrides OnCreate must call
 * this one before it uses DrawInput().
 */
#include "game/input/SplineDrawerBase.h"

#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"
#include "game/input/SplineDrawInput.h"

namespace game {

void SplineDrawerBase::OnCreate() {
    // An authored renderer wins over the one on the same object.
    if (!_lineRenderer) _lineRenderer.Reset(GameObject().GetComponent<eng::LineRenderer>());
    _drawInput.Reset(SplineDrawInput::Find());
}

void SplineDrawerBase::LateUpdate() {
    eng::LineRenderer* line = _lineRenderer.Get();
    if (!line || line->PositionCount() < 2) return;
    const float length = line->Length();
    line->Material()->SetTextureOffset("_MainTex", {_uvForvardOffset ? 0.0f : -length, 0.0f});
}

void SplineDrawerBase::OnDestroy() {
    _compositeDisposable.Clear();
}

eng::Vector3 SplineDrawerBase::Raised(const eng::Vector3& groundPoint) const {
    return groundPoint + eng::Vector3::Up() * _yOffset;
}

void SplineDrawerBase::SetGroundPositions(std::span<const eng::Vector3> points) {
    eng::LineRenderer* line = _lineRenderer.Get();
    if (!line) return;
    // Written in place: the path is redrawn whenever a point is reached or added, and the line's
    // storage, once grown, serves every later path.
    line->SetPositionCount(static_cast<int>(points.size()));
    for (size_t i = 0; i < points.size(); ++i)
        line->SetPosition(static_cast<int>(i), Raised(points[i]));
}

void SplineDrawerBase::Reflect(eng::Fields& f) {
    f("_lineRenderer", _lineRenderer);
    f("_yOffset", _yOffset);
    f("_uvForvardOffset", _uvForvardOffset);
}

}  // namespace game
