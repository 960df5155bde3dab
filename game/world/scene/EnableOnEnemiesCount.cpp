/*
 * Chains two subscriptions: the outer follows the session's chunk, the inner the count of alive
 * enemies in that chunk, which switches the root.
 */
#include "game/world/scene/EnableOnEnemiesCount.h"

#include "engine/core/GameObject.h"
#include "game/world/Chunk.h"
#include "game/world/scene/FollowSessionChunk.h"

namespace game {

void EnableOnEnemiesCount::OnCreate() {
    FollowSessionChunk(_compositeDisposable, [this](const Chunk* chunk) { Follow(chunk); });
}

void EnableOnEnemiesCount::Follow(const Chunk* chunk) {
    // Drops the previous chunk's count before following the next, or both would drive the root.
    _enemiesCountCompositeDisposable.Clear();
    if (!chunk) return;
    chunk->AliveEnemies()
        .ObserveCountChanged([this](int count) { Apply(count); }, true)
        .AddTo(_enemiesCountCompositeDisposable);
}

void EnableOnEnemiesCount::Apply(int aliveCount) {
    eng::GameObject* root = _enablingRoot.Get();
    if (!root) return;
    // With a range of (1, 3) the root shows at 1, 2 and 3 and hides at 0 and 4.
    root->SetActive(_enemiesCountRange.x <= aliveCount && aliveCount <= _enemiesCountRange.y);
}

void EnableOnEnemiesCount::OnDestroy() {
    _enemiesCountCompositeDisposable.Clear();
    _compositeDisposable.Clear();
}

}  // namespace game
