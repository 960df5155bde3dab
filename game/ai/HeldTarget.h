// A target an AI state keeps across frames. The receiver is held through its
// component, so a target that is destroyed reads empty instead of dangling.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/combat/IDamageReceiver.h"

namespace game {

class HeldTarget {
public:
    void Set(IDamageReceiver* target) {
        _receiver = target;
        _component.Reset(dynamic_cast<eng::Component*>(target));
    }
    void Clear() { Set(nullptr); }
    /// The target, or nullptr when none is held or it is gone.
    IDamageReceiver* Get() const { return _component ? _receiver : nullptr; }
    bool Alive() const {
        const IDamageReceiver* target = Get();
        return target && !target->IsDead();
    }

private:
    eng::Ref<eng::Component> _component;
    IDamageReceiver* _receiver = nullptr;
};

}  // namespace game
