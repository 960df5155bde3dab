/*
 * Writes two floats to the beam's material: a random seed from 0 to 1 once at start, and the time
 * since scene load on every update.
 */
#include "game/world/scene/GlintBeamShaderParams.h"

#include "engine/core/Time.h"
#include "engine/math/Random.h"
#include "engine/render/Renderer.h"

namespace game {

eng::Material* GlintBeamShaderParams::Material() {
    eng::Renderer* renderer = _renderer.Get();
    // Without a renderer both callers skip their write.
    return renderer ? renderer->Material() : nullptr;
}

void GlintBeamShaderParams::OnStart() {
    if (eng::Material* mat = Material()) mat->SetFloat("_StartSeed", eng::Random::Range(0.f, 1.f));
}

void GlintBeamShaderParams::Update() {
    if (eng::Material* mat = Material())
        mat->SetFloat("_CustomTime", static_cast<float>(eng::Time::TimeSinceSceneLoad()));
}

}  // namespace game
