/*
 * Adapts the manager's observable chunk reference to a plain-pointer callback.
 */
#include "game/world/scene/FollowSessionChunk.h"

#include <utility>

#include "game/core/GameManager.h"
#include "game/world/Chunk.h"

namespace game {

void FollowSessionChunk(eng::SubscriptionGroup& group, std::function<void(const Chunk*)> onChunk) {
    GameManager* manager = GameManager::Instance();
    if (!manager) return;
    // The callback moves into the subscription, so whatever it captures must live until group is
    // cleared.
    manager->CurrentChunk()
        .Subscribe([onChunk = std::move(onChunk)](const eng::Ref<Chunk>& chunk) { onChunk(chunk.Get()); })
        .AddTo(group);
}

}  // namespace game
