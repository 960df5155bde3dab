// What a virtual camera asks of the real camera's lens.
#pragma once

namespace eng {

class Fields;

struct LensSettings {
    /// Vertical field of view. [Limit: 1..179] [Units: degrees]
    float fieldOfView = 60.0f;
    /// Nearest distance drawn. [Limit: >= 0.0001] [Units: m]
    float nearClipPlane = 0.3f;
    /// Farthest distance drawn. [Limit: > nearClipPlane] [Units: m]
    float farClipPlane = 1000.0f;

    void Reflect(Fields& f);
};

}  // namespace eng
