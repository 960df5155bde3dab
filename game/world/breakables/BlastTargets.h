// Who a blast reaches, as the combat manager answers it: every living receiver
// hostile to the source's side within the radius and in sight from the centre
// (walls, cover and the ground hide; a target's own body does not), in the
// manager's order (the player, the spawners' enemies, the chunk's props). The
// list is collected before anyone is hit; Alive() re-checks an entry before
// its turn, because a nested blast may have killed or returned it meanwhile.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace game {

class CombatManager;
class IDamageReceiver;
class IDamageSource;

class BlastTargets {
public:
    struct Entry {
        eng::Ref<eng::Component> holder;  ///< The component that is the receiver.
        IDamageReceiver* receiver = nullptr;
        /// Still active, not dead and not back in its pool.
        bool Alive() const;
    };

    /// radius in metres. [Limit: >= 0]
    static std::vector<Entry> Collect(CombatManager& combat, const IDamageSource& source, float radius);
};

}  // namespace game
