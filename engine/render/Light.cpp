/*
 * Registers the light with the current engine's RenderSystem while enabled, and remembers that
 * system so disabling unregisters from the same one.
 */
#include "engine/render/Light.h"

#include "engine/core/Engine.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/render/RenderSystem.h"

namespace eng {

Vector3 Light::Direction() const {
    return Transform().Forward();
}

void Light::OnEnable() {
    if (Engine* engine = Engine::Current()) {
        _system = &engine->GetSystem<RenderSystem>();
        _system->Register(*this);
    }
}

void Light::OnDisable() {
    if (_system) _system->Unregister(*this);
    _system = nullptr;
}

void Light::Reflect(Fields& f) {
    f("color", _color);
    f("intensity", _intensity);
    f("ambient", _ambient);
    // Absent: the same as the sky ambient.
    Color ground = GroundAmbient();
    f("groundAmbient", ground);
    // A value equal to the sky ambient leaves the optional empty, so the ground keeps following
    // later SetAmbient calls.
    if (!_groundAmbient && !(ground == _ambient)) _groundAmbient = ground;
}

}  // namespace eng
