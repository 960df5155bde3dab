// One cinematic moment as the camera and the HUD hear of it: what kind it is,
// where it happens and which transform it keeps an eye on. The tracked
// transform may belong to a pooled actor that is returned mid-event, so it is
// held as a reference that reads empty once its object is gone, and callers
// treat an inactive one as gone too.
#pragma once

#include <memory>

#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/math/Vector3.h"
#include "game/combat/events/GameEventTypes.h"

namespace game {

class GameEventBase {
public:
    GameEventBase(eng::Transform* trackingTransform, const eng::Vector3& targetWorldPos)
        : _targetWorldPos(targetWorldPos), _trackingTransform(trackingTransform) {}
    virtual ~GameEventBase() = default;

    virtual GameEventTypes GetEventType() const = 0;
    /// World position the moment is about (the player for slow motion, the victim for a kill).
    const eng::Vector3& TargetWorldPos() const { return _targetWorldPos; }
    /// The transform to follow while the event lasts; nullptr once it is gone or inactive.
    eng::Transform* TrackingTransform() const;

private:
    eng::Vector3 _targetWorldPos;
    eng::Ref<eng::Transform> _trackingTransform;
};

class SlowMoGameEvent final : public GameEventBase {
public:
    using GameEventBase::GameEventBase;
    GameEventTypes GetEventType() const override { return GameEventTypes::SlowMo; }
};

class FinalKillGameEvent final : public GameEventBase {
public:
    using GameEventBase::GameEventBase;
    GameEventTypes GetEventType() const override { return GameEventTypes::FinalKill; }
};

/// What the started and ended streams carry; the ended stream may carry none.
using GameEventPtr = std::shared_ptr<const GameEventBase>;

}  // namespace game
