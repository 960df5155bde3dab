// An area that reports the player entering and leaving it.
#pragma once

#include "engine/rx/EventStream.h"
#include "game/world/LevelObjectBase.h"

namespace game {

// Keeps no record of whether the player is inside; a listener that needs to know has to pair the
// two streams itself.
class Room : public LevelObjectBase {
public:
    LevelObjectTypes GetLevelObjectType() const override { return LevelObjectTypes::Simple; }
    // The event carries the room itself, so one handler can serve several rooms and tell them
    // apart.
    const eng::EventStream<Room*>& OnPlayerEnter() const { return _onPlayerEnter; }
    const eng::EventStream<Room*>& OnPlayerExit() const { return _onPlayerExit; }

    void OnTriggerEnter(eng::Collider& other) override;
    void OnTriggerExit(eng::Collider& other) override;

private:
    eng::EventStream<Room*> _onPlayerEnter;
    eng::EventStream<Room*> _onPlayerExit;
};

}  // namespace game
