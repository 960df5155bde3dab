#include "game/world/visuals/WorldFx.h"

#include "engine/assets/Instantiate.h"
#include "engine/core/Failure.h"
#include "engine/math/Quaternion.h"
#include "game/core/DestroyByTimer.h"
#include "game/services/SoundManager.h"

namespace game {

eng::GameObject* WorldFx::Play(eng::GameObject* fxTemplate, const eng::Vector3& position) {
    if (!fxTemplate) return nullptr;
    eng::GameObject* copy = eng::Instantiate(*fxTemplate, position, eng::Quaternion::Identity());
    if (copy && !copy->GetComponent<DestroyByTimer>()) {
        // Without a timer the copy would stay for the rest of the run.
        eng::Warn(fxTemplate->Name(), "the effect has no DestroyByTimer",
                  "it is removed after the default 3 s");
        copy->AddComponent<DestroyByTimer>();
    }
    return copy;
}

void WorldFx::PlaySound(const std::string& clipName) {
    if (clipName.empty()) return;
    if (SoundManager* sound = SoundManager::Instance()) sound->PlaySound(clipName);
}

}  // namespace game
