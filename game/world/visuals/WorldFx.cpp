/*
 * Forwards effects to the pool and clips to the sound manager, holding no state, so callers need
 * no instance. Play hands back the result of Rent unchanged.
 */
#include "game/world/visuals/WorldFx.h"

#include "engine/math/Quaternion.h"
#include "game/combat/fx/FxPoolable.h"
#include "game/services/SoundManager.h"

namespace game {

FxPoolable* WorldFx::Play(const eng::AssetRef<eng::GameObject>& fxTemplate, std::string_view owner,
                          const eng::Vector3& position) {
    return FxPoolable::Rent(fxTemplate, owner, position, eng::Quaternion::Identity());
}

void WorldFx::PlaySound(const std::string& clipName) {
    if (clipName.empty()) return;
    if (SoundManager* sound = SoundManager::Instance()) sound->PlaySound(clipName);
}

}  // namespace game
