/*
 * Ties a goal counter's root and label to whichever chunk is current. OnCreate watches the
 * manager's current chunk, and its values go to ActivateRoot, which shows or hides the root and
 * subscribes the label to that chunk's goals left. Subscriptions() holds the chunk watch, while
 * _goalCompositeDisposable holds what belongs to one chunk and is emptied at the next.
 */
#include "game/ui/GameObjectiveUIBase.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"
#include "game/core/GameManager.h"
#include "game/world/Chunk.h"

namespace game {

void GameObjectiveUIBase::Reflect(eng::Fields& f) {
    f("_goalType", _goalType);
    f("_root", _root);
    f("_objectivesCounter", _objectivesCounter);
}

std::string GameObjectiveUIBase::FormatCount(int value, int total) {
    return std::to_string(value) + " / " + std::to_string(total);
}

void GameObjectiveUIBase::OnCreate() {
    GameManager* manager = GameManager::Instance();
    if (!manager) return;
    manager->CurrentChunk()
        .Subscribe([this](const eng::Ref<Chunk>& chunk) { ActivateRoot(chunk.Get()); })
        .AddTo(Subscriptions());
}

void GameObjectiveUIBase::OnDestroy() {
    _goalCompositeDisposable.Clear();
}

bool GameObjectiveUIBase::IsRootShown() const {
    const eng::GameObject* root = _root.Get();
    return root && root->ActiveSelf();
}

void GameObjectiveUIBase::SetRootActive(bool active) {
    eng::GameObject* root = _root.Get();
    if (root && root->ActiveSelf() != active) root->SetActive(active);
}

void GameObjectiveUIBase::SetCounterText(const std::string& text) {
    if (eng::Text* label = _objectivesCounter.Get()) label->SetText(text);
}

void GameObjectiveUIBase::ActivateRoot(Chunk* chunk) {
    // Cleared before the goal check, so that a null chunk or one with another goal also ends the
    // old chunk's updates.
    _goalCompositeDisposable.Clear();
    const bool mine = chunk && chunk->GoalType() == _goalType;
    SetRootActive(mine);
    if (!mine) return;
    eng::Ref<Chunk> ref(chunk);
    chunk->GoalsLeft()
        .Subscribe([this, ref](const int& left) {
            // The total is read anew with each change of goals left; a change of the total alone
            // does not rewrite the label.
            if (const Chunk* c = ref.Get()) SetCounterText(FormatCount(left, c->GoalsTotal().Value()));
        })
        .AddTo(_goalCompositeDisposable);
}

}  // namespace game
