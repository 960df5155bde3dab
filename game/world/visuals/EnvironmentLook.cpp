/*
 * Pushes the authored light, sky and fog values into the render system, the main light and the
 * main camera. OnEnable tries once and Update repeats the whole push each frame until Apply
 * returns true; after that, changed fields have no effect until the component is enabled again.
 * Disabling only clears the flag and leaves the values in place.
 */
#include "game/world/visuals/EnvironmentLook.h"

#include "engine/core/Engine.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/RenderSystem.h"

namespace game {

void EnvironmentLook::Reflect(eng::Fields& f) {
    f("_lightColor", _lightColor);
    f("_lightIntensity", _lightIntensity);
    f("_lightRotation", _lightRotation);
    f("_skyAmbient", _skyAmbient);
    f("_groundAmbient", _groundAmbient);
    f("_skyColor", _skyColor);
    f("_fogColor", _fogColor);
    f("_fogStart", _fogStart);
    f("_fogEnd", _fogEnd);
}

void EnvironmentLook::OnEnable() {
    _applied = Apply();
}

void EnvironmentLook::Update() {
    if (!_applied) _applied = Apply();
}

bool EnvironmentLook::Apply() {
    eng::Engine* engine = eng::Engine::Current();
    if (!engine) return false;
    auto& render = engine->GetSystem<eng::RenderSystem>();
    render.SetFog({_fogColor, _fogStart < 0 ? 0 : _fogStart, _fogEnd});
    eng::Light* light = render.MainLight();
    if (light) {
        light->SetColor(_lightColor);
        light->SetIntensity(_lightIntensity);
        light->SetAmbient(_skyAmbient);
        light->SetGroundAmbient(_groundAmbient);
        light->Transform().SetRotation(eng::Quaternion::Euler(_lightRotation));
    }
    eng::Camera* camera = eng::Camera::Main();
    if (camera) camera->SetBackgroundColor(_skyColor);
    // With either one missing Update tries again, though whatever was present, and the fog, has
    // already been set.
    return light && camera;
}

}  // namespace game
