// What a virtual camera asks of the real camera's lens.
#pragma once

namespace eng {

class Fields;

struct LensSettings {
    float fieldOfView = 60.0f;     ///< Vertical, degrees. [Limit: 1..179]
    float nearClipPlane = 0.3f;    ///< World units. [Limit: > 0]
    float farClipPlane = 1000.0f;  ///< World units. [Limit: > nearClipPlane]

    void Reflect(Fields& f);
};

}  // namespace eng
