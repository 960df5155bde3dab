// How hard and how long the game camera shakes for one impact.
#pragma once

#include "engine/core/Fields.h"

namespace game {

struct CamShakeSettings {
    float duration = 0.3f;  ///< Seconds of scaled game time. [Limit: >= 0]
    float amplitude = 1;    ///< Gain on the shake camera's noise amplitudes. [Limit: >= 0]
    float frequency = 2;    ///< Gain on the noise frequencies. [Limit: >= 0]

    void Reflect(eng::Fields& f) {
        f("duration", duration);
        f("amplitude", amplitude);
        f("frequency", frequency);
    }
};

}  // namespace game
