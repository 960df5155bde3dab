/*
 * Follows the session's chunk and switches the root by the chunk's goal type.
 */
#include "game/world/scene/EnableIfTutorialLevel.h"

#include "engine/core/GameObject.h"
#include "game/world/Chunk.h"
#include "game/world/scene/FollowSessionChunk.h"

namespace game {

void EnableIfTutorialLevel::OnCreate() {
    FollowSessionChunk(_compositeDisposable, [this](const Chunk* chunk) { Apply(chunk); });
}

void EnableIfTutorialLevel::Apply(const Chunk* chunk) {
    eng::GameObject* root = _enablingRoot.Get();
    if (!root) return;
    // Between chunks the pointer is null, and the test in front hides the root then too.
    root->SetActive(chunk && chunk->GoalType() == GoalTypes::Tutorial);
}

void EnableIfTutorialLevel::OnDestroy() {
    _compositeDisposable.Clear();
}

}  // namespace game
