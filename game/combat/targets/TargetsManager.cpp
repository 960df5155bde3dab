/*
 * Keeps the target list free of duplicates and freezes it at teardown, raising the flag before the
 * base class's OnDestroy runs.
 */
#include "game/combat/targets/TargetsManager.h"

namespace game {

void TargetsManager::RegisterTarget(Target& target) {
    if (_destroying || _targets.Contains(&target)) return;
    _targets.Add(&target);
}

void TargetsManager::UnregisterTarget(Target& target) {
    if (_destroying) return;
    _targets.Remove(&target);
}

void TargetsManager::OnDestroy() {
    _destroying = true;
    Singleton<TargetsManager>::OnDestroy();
}

}  // namespace game
