// The pose and lens a virtual camera produces in a frame, and what the brain hands the real camera.
#pragma once

#include "engine/camera/LensSettings.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace eng {

struct CameraState {
    Vector3 position;
    Quaternion rotation;
    LensSettings lens;

    /// Position and lens linearly, rotation along the shorter arc; t in 0..1 (clamped).
    static CameraState Lerp(const CameraState& from, const CameraState& to, float t);
};

}  // namespace eng
