// An AI state whose answers the test sets, counting its entries and exits.
#pragma once

#include <vector>

#include "engine/core/TypeRegistry.h"
#include "game/ai/AIStateBase.h"

namespace game::test {

class ScriptedState : public AIStateBase {
public:
    static void Register() {
        // The name is looked up first, so however many tests call this, the type is registered
        // just once.
        if (!eng::TypeRegistry::Find("ScriptedState"))
            eng::TypeRegistry::Component<ScriptedState>("ScriptedState");
    }
    bool CanEnter() override { return canEnter; }
    bool CanExit() override { return canExit; }
    void EnterState() override {
        // Counted before the base runs, so code the base reaches while entering already sees the
        // new count. ExitState keeps the same order.
        ++enters;
        AIStateBase::EnterState();
    }
    void ExitState() override {
        ++exits;
        AIStateBase::ExitState();
    }
    void SetInterrupters(const std::vector<AIStateBase*>& states) {
        // The list is replaced, not extended: states given in an earlier call no longer interrupt
        // this one.
        _canBeInterruptedBy.clear();
        for (AIStateBase* s : states)
            _canBeInterruptedBy.emplace_back(s);
    }
    void SetReenter(bool reenter) { _canEnterToItself = reenter; }

    bool canEnter = false;
    bool canExit = true;
    int enters = 0;
    int exits = 0;
};

}  // namespace game::test
