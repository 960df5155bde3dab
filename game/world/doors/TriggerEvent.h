// Relays the trigger contacts of its collider to authored listeners: the enter
// event and the exit event each call their bound methods with the collider
// that entered or left (a door's touch area, the area behind it, a pickup's
// collection sphere).
#pragma once

#include "engine/assets/EventList.h"
#include "engine/core/Component.h"

namespace game {

class TriggerEvent : public eng::Component {
public:
    void OnTriggerEnter(eng::Collider& other) override;
    void OnTriggerExit(eng::Collider& other) override;
    void Reflect(eng::Fields& f) override;

private:
    eng::EventList _onTriggerEnter;
    eng::EventList _onTriggerExit;
};

}  // namespace game
