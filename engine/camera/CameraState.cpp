/*
 * Mixes two camera states field by field into a new one and names the lens fields for reflection.
 */
#include "engine/camera/CameraState.h"

#include "engine/core/Fields.h"
#include "engine/math/Mathf.h"

namespace eng {

void LensSettings::Reflect(Fields& f) {
    f("fieldOfView", fieldOfView);
    f("nearClipPlane", nearClipPlane);
    f("farClipPlane", farClipPlane);
}

CameraState CameraState::Lerp(const CameraState& from, const CameraState& to, float t) {
    // Clamping first stops extrapolation: t = 1.2 gives the state of to. Fields of view 60 and 40
    // at t = 0.25 give 55.
    t = Mathf::Clamp01(t);
    CameraState result;
    result.position = Vector3::Lerp(from.position, to.position, t);
    result.rotation = Quaternion::Slerp(from.rotation, to.rotation, t);
    result.lens.fieldOfView = Mathf::Lerp(from.lens.fieldOfView, to.lens.fieldOfView, t);
    result.lens.nearClipPlane = Mathf::Lerp(from.lens.nearClipPlane, to.lens.nearClipPlane, t);
    result.lens.farClipPlane = Mathf::Lerp(from.lens.farClipPlane, to.lens.farClipPlane, t);
    return result;
}

}  // namespace eng
