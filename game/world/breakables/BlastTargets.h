// Who a blast reaches: every living receiver hostile to the source's side
// within the radius, in line of sight from the centre (walls and other props
// without health block the view; receivers do not), nearest first. The list is
// collected before anyone is hit; Alive() re-checks an entry before its turn,
// because a nested blast may have killed or returned it meanwhile.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"

namespace game {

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
    static std::vector<Entry> Collect(const IDamageSource& source, float radius);
    /// Whether nothing without health stands between the two points.
    static bool InSight(const eng::Vector3& from, const eng::Vector3& to);
};

}  // namespace game
