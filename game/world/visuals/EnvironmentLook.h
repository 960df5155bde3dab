// The light, sky and fog of a world, carried by its environment template: while
// the environment is in the scene it sets them on the scene's main light, the
// main camera's background and the renderer's fog, so each world reads at a
// glance (a warm desert noon, a cold snowfield) without touching the scene.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/math/Color.h"
#include "engine/math/Vector3.h"

namespace game {

class EnvironmentLook : public eng::Component {
public:
    void OnEnable() override;
    void OnDisable() override { _applied = false; }
    /// Retries until the light and the camera exist (the camera rig is built after the chunk).
    void Update() override;
    void Reflect(eng::Fields& f) override;

    /// Sets the look on what exists; true once both the main light and the main camera had it.
    bool Apply();

private:
    eng::Color _lightColor = eng::Color::White();
    /// [Limit: >= 0]
    float _lightIntensity = 0.8f;
    /// Sun direction as Euler angles (x: height above the horizon, y: heading). [Units: degrees]
    eng::Vector3 _lightRotation{50, -30, 0};
    eng::Color _skyAmbient{0.42f, 0.45f, 0.52f, 1};
    eng::Color _groundAmbient{0.42f, 0.45f, 0.52f, 1};
    /// The main camera's background and, usually, the fog colour.
    eng::Color _skyColor{0.55f, 0.72f, 0.86f, 1};
    eng::Color _fogColor{0.55f, 0.72f, 0.86f, 1};
    /// Camera distance where fog begins. [Limit: >= 0] [Units: m]
    float _fogStart = 0;
    /// Camera distance of full fog; not above _fogStart: no fog. [Units: m]
    float _fogEnd = 0;
    bool _applied = false;
};

}  // namespace game
