#include "game/world/GameLocalNavMeshBuilder.h"

#include <algorithm>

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
        _authoredSize = builder->Size();
    }
    return *_builder;
}

void GameLocalNavMeshBuilder::Track(Chunk& chunk) {
    eng::NavMeshBuilder& builder = Builder();
    builder.SetTrackedTransform(&chunk.Transform());
    // The authored box fits the usual field with room to spare; a longer or wider field widens it
    // by the same margin, or its far end would have no mesh to walk on.
    const eng::Vector2 field = chunk.Size();
    builder.SetSize({std::max(_authoredSize.x, field.x + kFieldMargin), _authoredSize.y,
                     std::max(_authoredSize.z, field.y + kFieldMargin)});
}

void GameLocalNavMeshBuilder::UpdateNavMesh(bool asyncUpdate) {
    Builder().UpdateNavMesh(asyncUpdate);
}

void GameLocalNavMeshBuilder::BuildNowFor(Chunk& chunk) {
    Track(chunk);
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
    Track(*chunk);
    // A chunk builds its own mesh while it is constructed; nothing has changed since.
    if (_builtFor.Get() == chunk) return;
    UpdateNavMesh(true);
}

}  // namespace game
