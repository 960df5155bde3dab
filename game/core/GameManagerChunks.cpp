// The chunk side of the session: building the level for the current progress,
// cleaning it up, and what the state machine asks of the current chunk.
#include "engine/assets/Instantiate.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "game/core/GameManager.h"
#include "game/core/GameModel.h"
#include "game/world/Chunk.h"
#include "game/world/GameLocalNavMeshBuilder.h"

namespace game {

// Creates an object with a Chunk component, places and parents it, then hands it the level data
// and environment for the progress. When no level data is found the object is still built, named
// just "Chunk_", and Construct gets a null data pointer.
Chunk* GameManager::SpawnChunk(int progress, const eng::Vector3& worldPos) {
    const GameManagerConfig& config = Config();
    const std::optional<ChunkData> chunkData = config.GetChunkConfigByProgress(progress);
    const LevelSet* levelSet = config.GetCurrentLevelSet();
    eng::GameObject* environment = levelSet ? levelSet->GetEnvironmentForProgress(progress) : nullptr;

    eng::GameObject* object =
        eng::GameObject::Create("Chunk_" + (chunkData ? chunkData->Name : std::string()));
    Chunk* chunk = object->AddComponent<Chunk>();
    object->Transform().SetPosition(worldPos);
    object->Transform().SetParent(&Transform(), true);
    // The data pointer aims at a local that dies when this function returns, so it is good only
    // during this call.
    chunk->Construct(chunkData ? &*chunkData : nullptr, environment, progress);
    // Kept so that the next BuildChunkForCurrentProgress builds on the same spot; before the first
    // spawn it is zero.
    _prevChunkPos = worldPos;
    return chunk;
}

Chunk* GameManager::SpawnChunkForCurProgress(const eng::Vector3& spawnPos) {
    GameModel* model = GameModel::Instance();
    const int progress = model ? model->GetIntParam(GameParams::GameProgress).Value() : 0;
    return SpawnChunk(progress, spawnPos);
}

void GameManager::BuildChunkForCurrentProgress() {
    SetCurrentChunk(SpawnChunkForCurProgress(_prevChunkPos));
}

void GameManager::CleanupCurrentChunk() {
    // Dropped first, so nothing the chunk does while being cleaned up reaches LevelCleared through
    // the old handler.
    _chunkSubscriptions.Clear();
    Chunk* chunk = _chunk.Value().Get();
    if (!chunk) return;
    chunk->Cleanup();
    eng::Destroy(&chunk->GameObject());
    // The reference already reads empty, so a plain set would tell no one the chunk is gone.
    _chunk.SetValueAndForceNotify(nullptr);
}

// A null chunk is ignored and the current one stays. The earlier goal subscription is not dropped
// here, so CleanupCurrentChunk has to run before a replacement, or both chunks would drive
// LevelCleared.
void GameManager::SetCurrentChunk(Chunk* chunk) {
    if (!chunk) return;
    chunk->GoalsIsComplete()
        .Subscribe([this](const bool& complete) {
            // The player leaves his seat before LevelCleared turns true, so its observers find him
            // on his feet.
            if (complete) LeaveSeat();
            _levelCleared.SetValue(complete);
        })
        .AddTo(_chunkSubscriptions);
    _chunk.SetValue(chunk);
    _gameFocusPosition = chunk->Transform().Position();
}

GameLocalNavMeshBuilder* GameManager::GetNavMeshBuilder() {
    if (!_navMeshBuilder) {
        if (eng::Engine* engine = eng::Engine::Current())
            _navMeshBuilder.Reset(engine->ActiveScene().FindObjectOfType<GameLocalNavMeshBuilder>());
    }
    return _navMeshBuilder.Get();
}

std::string GameManager::CurrentChunkName() const {
    const Chunk* chunk = _chunk.Value().Get();
    return chunk ? chunk->GameObject().Name() : std::string();
}

// Subtracts the position only, with no rotation: for a chunk at (0, 0, 50), the point (2, 0, 60)
// gives (2, 0, 10). Without a chunk the result is empty.
std::optional<eng::Vector3> GameManager::ChunkRelative(const eng::Vector3& worldPos) const {
    const Chunk* chunk = _chunk.Value().Get();
    if (!chunk) return std::nullopt;
    return worldPos - chunk->Transform().Position();
}

void GameManager::OnChunkPlayerEntering() {
    if (Chunk* chunk = _chunk.Value().Get()) chunk->PlayerEntering();
}

void GameManager::ShowStartMarkerAtChunkStart() {
    const Chunk* chunk = _chunk.Value().Get();
    if (!chunk) return;
    if (!_startPointMarker) {
        eng::GameObject* markerTemplate = Config().StartPointTemplate.Get();
        if (!markerTemplate) return;
        // The parent is the manager, not the chunk, so the marker outlives a chunk cleanup and
        // later calls only move it.
        _startPointMarker.Reset(eng::Instantiate(*markerTemplate, &Transform()));
    }
    eng::GameObject* marker = _startPointMarker.Get();
    if (!marker) return;
    marker->Transform().SetPosition(chunk->StartPositionWorld());
    marker->SetActive(true);
}

}  // namespace game
