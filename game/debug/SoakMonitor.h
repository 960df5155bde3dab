// What a long run watches for leaks: after every level (won or lost) it writes
// a "soak" line to the trace with the levels played, the resident memory, the
// objects in the scene and every pool's size, so a script can tell whether they
// stay flat over hundreds of levels. An engine system (--soak-report).
#pragma once

#include "engine/core/EngineSystem.h"
#include "engine/core/Ref.h"
#include "engine/rx/Subscription.h"

namespace game {

class GameManager;
struct LevelData;

class SoakMonitor final : public eng::EngineSystem {
public:
    /// Levels ended (won or lost) so far.
    int LevelsPlayed() const { return _levels; }

    void AfterUpdate() override;
    void SceneUnloading() override;

private:
    void OnLevelEnded(const LevelData& level, bool won);

    eng::Ref<GameManager> _manager;
    eng::Subscription _completed;
    eng::Subscription _failed;
    int _levels = 0;
};

}  // namespace game
