// Which worker template carries each kind of game event.
#pragma once

#include <vector>

#include "engine/core/AssetRef.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "game/combat/events/GameEventTypes.h"

namespace game {

struct GameEventWorkerData {
    GameEventTypes GameEventType = GameEventTypes::None;
    eng::AssetRef<eng::GameObject> WorkerTemplate;  ///< Carries a GameEventWorkerBase.

    void Reflect(eng::Fields& f) {
        f("GameEventType", GameEventType);
        f("WorkerTemplate", WorkerTemplate);
    }
};

struct GameEventsManagerConfig {
    std::vector<GameEventWorkerData> _eventWorkers;

    /// The template of the first entry of that kind; nullptr when there is none.
    eng::GameObject* GetWorkerTemplate(GameEventTypes gameEventType) const {
        for (const GameEventWorkerData& data : _eventWorkers) {
            if (data.GameEventType == gameEventType) return data.WorkerTemplate.Get();
        }
        return nullptr;
    }

    void Reflect(eng::Fields& f) { f("_eventWorkers", _eventWorkers); }
};

}  // namespace game
