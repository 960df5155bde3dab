// The game camera over the virtual-camera rig. It keeps the rig's tracking
// point: at the player outside play, gliding to the current chunk's camera
// point during play (a little slower at first, and slowed by slow motion); it
// keeps the overview point on the chunk's camera point; it gives the stored
// field of view to one virtual camera; and it shakes another through its noise
// for a timed envelope on scaled time, on request and, when the stored setting
// is on, at every actor's death.
#pragma once

#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/math/Vector3.h"
#include "engine/rx/Subscription.h"
#include "engine/rx/SubscriptionGroup.h"
#include "game/camera/GameCamera.h"

namespace eng {
class VirtualCamera;
}

namespace game {

class Actor;
class Chunk;

class VistacamGameCamera : public GameCamera {
public:
    void Shake(const CamShakeSettings& camShakeSettings) override;
    /// An actor died: shakes with camShakeSettings when the stored camera-shake setting is on.
    void OnAnyActorDeath(Actor* actor);

    /// The tracking point the rig frames.
    eng::Transform* RoomTarget() const { return _roomTarget.Get(); }
    /// Where the tracking point glides during play: the current chunk's camera point.
    const eng::Vector3& GetTrackPosition() const { return _roomsPosition; }
    /// Current smoothing time of the glide, seconds.
    float TrackingSmoothTime() const { return _trackingSmoothTime; }

    CamShakeSettings camShakeSettings;  ///< The shake of an actor's death.

    void OnCreate() override;
    void LateUpdate() override;
    void OnDestroy() override;
    void Reflect(eng::Fields& f) override;

private:
    void OnChunkChanged(const Chunk* chunk);

    eng::Ref<eng::VirtualCamera> _vistacamShakeVirtualCamera;
    eng::Ref<eng::VirtualCamera> _vistacamFovVirtualCamera;
    eng::Ref<eng::Transform> _roomTarget;
    /// Set on the chunk's camera point at each chunk change: what the drawing overview frames.
    eng::Ref<eng::Transform> _overviewTarget;
    float _trackingSmoothTimeStart = 0.5f;  ///< Seconds. [Limit: >= 0]
    float _trackingSmoothTimeEnd = 0.1f;    ///< Seconds. [Limit: >= 0]
    float _trackingSmoothDownDuration =
        1;  ///< Seconds from start to end time. [Limit: >= 0; 0: the end time at once]

    eng::Vector3 _roomsPosition = eng::Vector3::Zero();
    eng::Vector3 _smoothVel = eng::Vector3::Zero();
    float _timeFromLastRoomElapsed = 0;
    float _trackingSmoothTime = 0.5f;
    eng::SubscriptionGroup _compositeDisposable;
    eng::SubscriptionGroup _chunkCompositeDisposable;
    eng::Subscription _shakeDisposable;
};

}  // namespace game
