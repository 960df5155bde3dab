// Starting and wiping the particle systems and trails below a pooled effect.
// Shared by the timed effects and the projectile visuals so both leave the
// pool exactly as clean as they entered it.
#pragma once

namespace eng {
class GameObject;
}

namespace game {

/// Plays every particle system below root (inactive ones too) from the start of its cycle.
void PlayEffects(eng::GameObject& root);
/// Stops every particle system below root and removes its live particles and every trail point,
/// so nothing of this life is drawn frozen in the next one.
void ClearEffects(eng::GameObject& root);

}  // namespace game
