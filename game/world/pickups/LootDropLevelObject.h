// A loot chest: a breakable whose breaking can be remembered, so that the
// chunk leaves it out the next times the same level is built. The flag is
// keyed by the world, the level's place in the progression, the stage and the
// entry's index in the chunk document.
#pragma once

#include "game/world/breakables/BreakableLevelObject.h"

namespace game {

class LootDropLevelObject : public BreakableLevelObject {
public:
    bool SaveCollectedState() const { return _saveCollectedState; }
    /// The entry's index in its chunk document (set by the chunk).
    int LootDropId = 0;

    /// Whether the drop at document index id of the level at progress place was collected.
    static bool IsCollected(int progress, int id);
    static void SetCollected(int progress, int id);

    void OnCreate() override;
    void Reflect(eng::Fields& f) override;

private:
    bool _saveCollectedState = false;
};

}  // namespace game
