// Health of anything that can be hurt: actors and breakable level objects.
// The authored base is read at creation; until then ResultValue holds 0.
#pragma once

#include "engine/core/Component.h"
#include "game/actors/Stat.h"

namespace game {

class Stats : public eng::Component {
public:
    IntStat& HealthPoints() { return _healthPoints; }
    const IntStat& HealthPoints() const { return _healthPoints; }

    /// Before the objects that read stats in their own creation.
    int ExecutionOrder() const override { return -100; }
    void OnCreate() override;
    /// "_healthPoints": the base health. [Limit: >= 1 for anything that should live]
    void Reflect(eng::Fields& f) override;

private:
    IntStat _healthPoints;
};

}  // namespace game
