// A damaging part of a trap. Whoever enters it is hit at once, then again
// every period while it stays, up to the repeat count (negative: without
// limit; 0: never). A broken trap ignores new contacts; running hits go on
// until their count ends or the victim leaves. It does not look at sides.
#pragma once

#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/rx/Subscription.h"

namespace game {

class IDamageReceiver;
class Trap;

class TrapDamager : public eng::Component {
public:
    /// Receivers with a running damage routine.
    int RunningCount() const { return static_cast<int>(_routines.size()); }

    void OnCreate() override;
    void OnTriggerEnter(eng::Collider& other) override;
    void OnTriggerExit(eng::Collider& other) override;
    void OnDisable() override;
    void OnDestroy() override;
    void Reflect(eng::Fields& f) override;

private:
    struct Routine {
        eng::Ref<eng::Component> holder;
        IDamageReceiver* receiver = nullptr;
        int left = 0;
        eng::Subscription timer;
    };
    void Hit(Routine& routine);
    void Forget(const IDamageReceiver* receiver);

    int _damageAmount = 1;
    int _repeatCount = 1;     ///< Hits per stay; < 0 without limit; 0 none.
    float _affectPeriod = 1;  ///< Seconds of game time between hits; 0 or less: one hit per stay.
    std::vector<std::unique_ptr<Routine>> _routines;
    eng::Ref<Trap> _trap;
};

}  // namespace game
