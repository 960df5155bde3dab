/*
 * Three sources feed one decision: the chunk position, the recorded death position and the session
 * state are each cached in a field, and Refresh works out the marker from all of them. The order
 * in which the sources report therefore does not matter. OnDestroy clears the subscriptions,
 * because their callbacks capture this.
 */
#include "game/actors/ragdoll/DeathPositionMarker.h"

#include "engine/core/Fields.h"
#include "engine/core/Transform.h"
#include "game/core/GameManager.h"
#include "game/world/Chunk.h"

namespace game {

void DeathPositionMarker::OnCreate() {
    GameManager* manager = GameManager::Instance();
    if (!manager) {
        // Nothing gets subscribed without a manager, so the default state and the empty death
        // position make this single call hide the marker.
        Refresh();
        return;
    }
    manager->CurrentChunk()
        .Subscribe([this](eng::Ref<Chunk> chunk) {
            _chunkPos = chunk ? chunk->Transform().Position() : eng::Vector3::Zero();
            Refresh();
        })
        .AddTo(_compositeDisposable);
    manager->DeathPos()
        .Subscribe([this](const std::optional<eng::Vector3>& deathPos) {
            _deathPos = deathPos;
            Refresh();
        })
        .AddTo(_compositeDisposable);
    manager->GameState()
        .Subscribe([this](const GameStates& state) {
            _gameState = state;
            Refresh();
        })
        .AddTo(_compositeDisposable);
}

void DeathPositionMarker::Refresh() {
    eng::GameObject* marker = _markerRoot.Get();
    if (!marker) return;
    const bool shown = _gameState == GameStates::Draw && _deathPos.has_value();
    // A death at (1, 0, 2) in a chunk at (0, 0, 50) puts the marker at (1, 0, 52).
    if (shown) marker->Transform().SetPosition(*_deathPos + _chunkPos);
    if (marker->ActiveSelf() != shown) marker->SetActive(shown);
}

void DeathPositionMarker::OnDestroy() {
    _compositeDisposable.Clear();
}

void DeathPositionMarker::Reflect(eng::Fields& f) {
    f("_markerRoot", _markerRoot);
}

}  // namespace game
