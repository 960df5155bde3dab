#include "game/world/breakables/BlastTargets.h"

#include <algorithm>

#include "game/combat/CombatManager.h"
#include "game/combat/IDamageReceiver.h"
#include "game/core/PoolableObject.h"

namespace game {

bool BlastTargets::Entry::Alive() const {
    const eng::Component* component = holder.Get();
    if (!component || !component->IsActiveAndEnabled() || receiver->IsDead()) return false;
    const auto* poolable = dynamic_cast<const PoolableObject*>(component);
    return !poolable || !poolable->IsIdleInPool();
}

std::vector<BlastTargets::Entry> BlastTargets::Collect(CombatManager& combat, const IDamageSource& source,
                                                       float radius) {
    std::vector<Entry> entries;
    for (IDamageReceiver* receiver : combat.GetTargetsInRange(source, std::max(radius, 0.0f), true, false)) {
        // Held by Ref from here on: the first hit may chain into blasts that return others to their pools.
        if (auto* holder = dynamic_cast<eng::Component*>(receiver))
            entries.push_back(Entry{holder, receiver});
    }
    return entries;
}

}  // namespace game
