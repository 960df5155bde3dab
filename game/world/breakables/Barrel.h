// An explosive barrel: when it breaks it also turns the enemies' heads.
#pragma once

#include "engine/rx/EventStream.h"
#include "game/combat/IPointOfInterest.h"
#include "game/world/breakables/ExplosiveLevelObject.h"

namespace game {

class Barrel : public ExplosiveLevelObject, public IPointOfInterest {
public:
    const eng::EventStream<IPointOfInterest*>& OnTriggerAsObservable() const override {
        return _onTriggerAsObservable;
    }
    eng::Vector3 GetWorldPos() const override { return ExplosiveLevelObject::GetWorldPos(); }

    void OnCreate() override;

private:
    eng::EventStream<IPointOfInterest*> _onTriggerAsObservable;
};

}  // namespace game
