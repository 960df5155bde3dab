// The chunk side of the session: building the level for the current progress,
// cleaning it up, and what the state machine asks of the current chunk.
#include "game/core/GameManager.h"

namespace game {

// No chunk is built yet: the session runs its cycle without one (no start
// marker, no goals, level events with an empty chunk name).
void GameManager::CleanupCurrentChunk() {
    _chunkSubscriptions.Clear();
}
void GameManager::BuildChunkForCurrentProgress() {}
std::string GameManager::CurrentChunkName() const {
    return {};
}
std::optional<eng::Vector3> GameManager::ChunkRelative(const eng::Vector3&) const {
    return std::nullopt;
}
void GameManager::OnChunkPlayerEntering() {}
void GameManager::ShowStartMarkerAtChunkStart() {}

}  // namespace game
