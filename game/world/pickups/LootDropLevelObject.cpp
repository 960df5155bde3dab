/*
 * Remembers broken loot drops in the game model. The static pair reads and writes the flag under
 * one key, so both must be given the same progress and id; an instance with saving switched on
 * sets its own flag when it dies.
 */
#include "game/world/pickups/LootDropLevelObject.h"

#include "engine/core/Fields.h"
#include "game/core/GameModel.h"
#include "game/world/Chunk.h"

namespace game {
namespace {

// The part of the key read from the model; progress and id come from the caller.
struct LootKey {
    int world = 0;
    int stage = 0;
};

// The level number the model keeps never advances, so the level's place in the
// progression stands in for it: stable across replays, distinct between levels.
LootKey CurrentKey(GameModel& model) {
    return {model.GetIntParam(GameParams::CurrentWorldNum).Value(),
            model.GetIntParam(GameParams::CurrentStageNum).Value()};
}

}  // namespace

bool LootDropLevelObject::IsCollected(int progress, int id) {
    GameModel* model = GameModel::Instance();
    if (!model) return false;
    const LootKey key = CurrentKey(*model);
    return model->IsLootDropCollected(key.world, progress, key.stage, id);
}

void LootDropLevelObject::SetCollected(int progress, int id) {
    GameModel* model = GameModel::Instance();
    if (!model) return;
    const LootKey key = CurrentKey(*model);
    model->SetLootDropCollected(key.world, progress, key.stage, id);
}

void LootDropLevelObject::Reflect(eng::Fields& f) {
    BreakableLevelObject::Reflect(f);
    f("_saveCollectedState", _saveCollectedState);
}

void LootDropLevelObject::OnCreate() {
    BreakableLevelObject::OnCreate();
    // Read once here: turning the switch on after creation adds no subscription.
    if (!_saveCollectedState) return;
    OnDeathAsObservable()
        .Subscribe([this](const eng::Vector3&) {
            // Chunk and id are read at death, so they may be assigned after OnCreate; without a
            // chunk the progress falls back to 0.
            const Chunk* chunk = GetChunk();
            SetCollected(chunk ? chunk->ProgressNum : 0, LootDropId);
        })
        .AddTo(_compositeDisposable);
}

}  // namespace game
