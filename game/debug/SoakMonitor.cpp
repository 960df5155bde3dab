/*
 * Waits until the scene has a GameManager, subscribes to its level-completed and level-failed
 * events, and on either one gathers pool and object counts into a trace record. Unloading the
 * scene drops the subscriptions and the reference, so a later AfterUpdate can attach to the next
 * scene's session, while the level count carries on.
 */
#include "game/debug/SoakMonitor.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/diagnostics/Trace.h"
#include "game/core/GameManager.h"
#include "game/core/Pool.h"

namespace game {
namespace {

// Counts the object itself and all its descendants, active or not: a parent with two childless
// children gives 3.
int CountObjects(const eng::Transform& t) {
    int count = 1;
    for (int i = 0; i < t.ChildCount(); ++i)
        count += CountObjects(t.GetChild(i));
    return count;
}

}  // namespace

void SoakMonitor::AfterUpdate() {
    // Once attached, the scene is not searched again while the reference holds.
    if (_manager) return;
    eng::Engine* engine = eng::Engine::Current();
    GameManager* manager = engine ? engine->ActiveScene().FindObjectOfType<GameManager>() : nullptr;
    if (!manager) return;
    _manager.Reset(manager);
    _completed = manager->OnLevelCompletedAsObservable().Subscribe(
        [this](const LevelData& level) { OnLevelEnded(level, true); });
    _failed = manager->OnLevelFailedAsObservable().Subscribe(
        [this](const LevelData& level) { OnLevelEnded(level, false); });
}

void SoakMonitor::SceneUnloading() {
    _completed.Dispose();
    _failed.Dispose();
    _manager.Reset();
}

void SoakMonitor::OnLevelEnded(const LevelData& level, bool won) {
    ++_levels;
    // The level is counted before this return, so LevelsPlayed stays right when no trace is open.
    if (!eng::Trace::IsOpen()) return;
    nlohmann::json pools = nlohmann::json::array();  // [name, live, idle]; names may repeat
    int pooled = 0;
    if (Pool* pool = Pool::Instance()) {
        for (const Pool::PoolSize& size : pool->Sizes()) {
            pools.push_back({size.name, size.live, size.idle});
            pooled += size.live;
        }
    }
    int objects = 0;
    if (eng::Engine* engine = eng::Engine::Current()) {
        for (const auto& root : engine->ActiveScene().Roots()) {
            if (!root->IsDestroyed()) objects += CountObjects(root->Transform());
        }
    }
    eng::Trace::Record("soak", {{"levels", _levels},
                                {"level", level.LevelNum},
                                {"chunk", level.LevelName},
                                {"won", won},
                                {"rss_kb", eng::Trace::ProcessResidentBytes() / 1024},
                                {"objects", objects},
                                {"pooled", pooled},
                                {"pools", pools}});
}

}  // namespace game
