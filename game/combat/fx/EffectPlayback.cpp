/*
 * Restarts or wipes the particle systems below an object, and wipes its trails as well when
 * clearing.
 */
#include "game/combat/fx/EffectPlayback.h"

#include "engine/core/GameObject.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/TrailRenderer.h"

namespace game {

void PlayEffects(eng::GameObject& root) {
    for (auto* particles : root.GetComponentsInChildren<eng::ParticleSystem>(true)) {
        // Cleared first, so a system that is already playing starts over instead of carrying on
        // with its old particles.
        particles->StopAndClear();
        particles->Play();
    }
}

void ClearEffects(eng::GameObject& root) {
    for (auto* particles : root.GetComponentsInChildren<eng::ParticleSystem>(true)) {
        particles->StopAndClear();
    }
    for (auto* trail : root.GetComponentsInChildren<eng::TrailRenderer>(true))
        trail->Clear();
}

}  // namespace game
