#include "game/world/GameLocalNavMeshBuilder.h"

#include "engine/core/GameObject.h"
#include "engine/nav/NavMeshBuilder.h"
#include "game/core/GameManager.h"
#include "game/world/Chunk.h"

namespace game {

eng::NavMeshBuilder& GameLocalNavMeshBuilder::Builder() {
    if (!_builder) {
        eng::NavMeshBuilder* builder = GameObject().GetComponent<eng::NavMeshBuilder>();
        if (!builder) builder = GameObject().AddComponent<eng::NavMeshBuilder>();
        _builder.Reset(builder);
    }
    return *_builder;
}

void GameLocalNavMeshBuilder::UpdateNavMesh(bool asyncUpdate) {
    Builder().UpdateNavMesh(asyncUpdate);
}

void GameLocalNavMeshBuilder::BuildNowFor(Chunk& chunk) {
    Builder().SetTrackedTransform(&chunk.Transform());
    Builder().BuildNow();
    _builtFor.Reset(&chunk);
}

void GameLocalNavMeshBuilder::OnCreate() {
    _gameManager.Reset(GameManager::Instance());
    if (GameManager* manager = _gameManager.Get()) {
        eng::AddTo(
            manager->CurrentChunk().Subscribe([this](const eng::Ref<Chunk>& chunk) { Follow(chunk.Get()); }),
            *this);
    }
}

void GameLocalNavMeshBuilder::Follow(Chunk* chunk) {
    if (!chunk) return;
    Builder().SetTrackedTransform(&chunk->Transform());
    // A chunk builds its own mesh while it is constructed; nothing has changed since.
    if (_builtFor.Get() == chunk) return;
    UpdateNavMesh(true);
}

}  // namespace game
