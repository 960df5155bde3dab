/*
 * Fills a timer while the player is in a trigger, optionally after he pays keys, and completes
 * when it is full. Entering raises the interaction flag, whose subscriber starts a per-frame step;
 * leaving may lower it, after which the same step drains or holds the timer. Each step publishes
 * the progress, and completion swaps the visible roots and disables the target. Returning to the
 * pool empties the timer and forgets the payment.
 */
#include "game/world/doors/InteractZone.h"

#include "engine/core/Fields.h"
#include "engine/core/Time.h"
#include "engine/math/Mathf.h"
#include "engine/rx/Scheduler.h"
#include "game/core/GameManager.h"
#include "game/core/GameModel.h"
#include "game/world/PlayerCheck.h"

namespace game {

void InteractZone::Reflect(eng::Fields& f) {
    f("_interactionTime", _interactionTime);
    f("_requiresPresence", _requiresPresence);
    f("_wasteless", _wasteless);
    f("_target", _target);
    f("_uncompletedRoot", _uncompletedRoot);
    f("_completedRoot", _completedRoot);
    f("_needsKey", _needsKey);
    f("_keysCount", _keysCount);
}

void InteractZone::OnCreate() {
    LevelObjectBase::OnCreate();
    _isComplete
        .Subscribe([this](const bool& complete) {
            // Runs for both values, so clearing the flag for reuse also enables the target again
            // and shows the uncompleted root.
            if (eng::Component* target = _target.Get()) target->SetEnabled(!complete);
            if (eng::GameObject* root = _uncompletedRoot.Get()) root->SetActive(!complete);
            if (eng::GameObject* root = _completedRoot.Get()) root->SetActive(complete);
        })
        .AddTo(_compositeDisposable);
    _inInteraction
        .Subscribe([this](const bool& interacting) {
            if (interacting) StartRoutine();
        })
        .AddTo(_compositeDisposable);
}

void InteractZone::StartRoutine() {
    // Any earlier routine is stopped first; two at once would count each frame's time twice.
    _interactionCorr.Dispose();
    InteractionStep();
    // The step just taken may have finished the zone, for instance with a zero time, so no routine
    // is needed.
    if (_isComplete.Value() || _timeElapsed.Value() < 0) return;
    _interactionCorr = eng::Scheduler::Current().EveryUpdate([this] { InteractionStep(); });
}

void InteractZone::InteractionStep() {
    if (_isComplete.Value()) {
        _interactionCorr.Dispose();
        return;
    }
    const float dt = eng::Time::DeltaTime();
    if (_inInteraction.Value()) {
        _timeElapsed.SetValue(_timeElapsed.Value() + dt);
    } else if (!_wasteless) {
        _timeElapsed.SetValue(_timeElapsed.Value() - dt);
    }
    // A zero time is complete at once, never a division by zero.
    const float percent =
        _interactionTime > 0 ? eng::Mathf::Clamp01(_timeElapsed.Value() / _interactionTime) : 1.0f;
    // Published before completion, so whoever reacts to _isComplete already sees the final
    // progress. With a time of 2, an elapsed 0.5 gives 0.25.
    _progressPercent.SetValue(percent);
    if (_timeElapsed.Value() >= _interactionTime) {
        _interactionCorr.Dispose();
        _isComplete.SetValue(true);
    } else if (_timeElapsed.Value() < 0) {
        _interactionCorr.Dispose();
    }
}

void InteractZone::OnTriggerEnter(eng::Collider& other) {
    if (_isComplete.Value()) return;
    // Only the player pays, and only once: enemies and props walking in cost nothing.
    if (!PlayerCheck::IsPlayer(other)) return;
    if (_needsKey && !_wasKeysSpent) {
        GameModel* model = GameModel::Instance();
        const int keys = model ? model->GetIntParam(GameParams::KeysCount).Value() : 0;
        // Too few keys leaves the zone untouched: no payment, no interaction, and the player may
        // try again on his next entry.
        if (keys < _keysCount) return;
        // Remembered until the zone returns to its pool, so coming back to a half-filled zone is
        // free.
        _wasKeysSpent = true;
        if (GameManager* manager = _gameManager.Get()) {
            manager->SpendKeys(_keysCount);
        } else if (model) {
            // Without a manager the count is written directly: 5 keys and a price of 3 leave 2.
            model->SetIntParam(GameParams::KeysCount, keys - _keysCount);
        }
    }
    if (_inInteraction.Value()) {
        // Back in a zone that was drained or paused: the routine may have stopped.
        if (!IsRunning()) StartRoutine();
        return;
    }
    _inInteraction.SetValue(true);
}

// Without _requiresPresence one entry is enough, and the timer keeps filling after the player
// leaves. A completed zone ignores exits.
void InteractZone::OnTriggerExit(eng::Collider& other) {
    if (!_isComplete.Value() && _requiresPresence && PlayerCheck::IsPlayer(other))
        _inInteraction.SetValue(false);
}

void InteractZone::AssignToChunk(Chunk& chunk) {
    LevelObjectBase::AssignToChunk(chunk);
    _interactionCorr.Dispose();
    _isComplete.SetValue(false);
    _inInteraction.SetValue(false);
}

void InteractZone::OnReturnToPool() {
    _interactionCorr.Dispose();
    LevelObjectBase::OnReturnToPool();
}

// The routine is stopped before the values are cleared, so no further step can add time to the
// emptied timer.
void InteractZone::OnAfterReturnToPool() {
    LevelObjectBase::OnAfterReturnToPool();
    _interactionCorr.Dispose();
    _isComplete.SetValue(false);
    _inInteraction.SetValue(false);
    _timeElapsed.SetValue(0);
    _progressPercent.SetValue(0);
    _wasKeysSpent = false;
}

void InteractZone::OnDestroy() {
    _interactionCorr.Dispose();
    _compositeDisposable.Clear();
    LevelObjectBase::OnDestroy();
}

}  // namespace game
