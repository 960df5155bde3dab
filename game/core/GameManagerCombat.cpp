// The combat side of the session: the scene's combat and targets managers,
// looked up once and looked up again when the cached one is gone.
#include "engine/core/Engine.h"
#include "game/combat/CombatManager.h"
#include "game/combat/targets/TargetsManager.h"
#include "game/core/GameManager.h"

namespace game {

CombatManager* GameManager::GetCombatManager() {
    if (!_combatManager) {
        if (eng::Engine* engine = eng::Engine::Current())
            _combatManager.Reset(engine->ActiveScene().FindObjectOfType<CombatManager>());
    }
    return _combatManager.Get();
}

TargetsManager* GameManager::GetTargetsManager() {
    if (!_targetsManager) {
        if (eng::Engine* engine = eng::Engine::Current())
            _targetsManager.Reset(engine->ActiveScene().FindObjectOfType<TargetsManager>());
    }
    return _targetsManager.Get();
}

}  // namespace game
