/*
 * Steers the rig in two ways: subscriptions taken at creation react to the current chunk, actor
 * deaths and the stored field of view, while the frame pass moves the tracking point. A chunk
 * change stores a goal position and moves the overview point; the glide towards that goal happens
 * in LateUpdate, which carries its velocity from frame to frame. A shake sets the noise gains at
 * once and leaves a timer to silence them. The callbacks taken at creation capture this object, so
 * their group must be cleared on destruction.
 */
#include "game/camera/VistacamGameCamera.h"

#include "engine/camera/VirtualCamera.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/math/Mathf.h"
#include "engine/rx/Scheduler.h"
#include "game/actors/Player.h"
#include "game/combat/CombatManager.h"
#include "game/core/GameManager.h"
#include "game/core/GameModel.h"
#include "game/world/CameraPoint.h"
#include "game/world/Chunk.h"

namespace game {

void VistacamGameCamera::Reflect(eng::Fields& f) {
    GameCamera::Reflect(f);
    f("camShakeSettings", camShakeSettings);
    f("_vistacamShakeVirtualCamera", _vistacamShakeVirtualCamera);
    f("_vistacamFovVirtualCamera", _vistacamFovVirtualCamera);
    f("_roomTarget", _roomTarget);
    f("_overviewTarget", _overviewTarget);
    f("_trackingSmoothTimeStart", _trackingSmoothTimeStart);
    f("_trackingSmoothTimeEnd", _trackingSmoothTimeEnd);
    f("_trackingSmoothDownDuration", _trackingSmoothDownDuration);
}

void VistacamGameCamera::OnCreate() {
    _trackingSmoothTime = _trackingSmoothTimeStart;
    // Quiet until the first shake.
    if (eng::VirtualCamera* shake = _vistacamShakeVirtualCamera.Get()) shake->SetAmplitudeGain(0);
    GameManager* manager = GameManager::Instance();
    if (manager) {
        manager->CurrentChunk()
            .Subscribe([this](const auto& chunk) {
                const eng::Ref<Chunk> current = chunk;
                OnChunkChanged(current.Get());
            })
            .AddTo(_compositeDisposable);
    }
    if (CombatManager* combat = manager ? manager->GetCombatManager() : nullptr) {
        combat->OnAnyActorDeath()
            .Subscribe([this](Actor* const& actor) { OnAnyActorDeath(actor); })
            .AddTo(_compositeDisposable);
    }
    if (GameModel* model = GameModel::Instance()) {
        model->GetIntParam(GameParams::GameCameraFov)
            .Subscribe([this](const int& fov) {
                if (eng::VirtualCamera* camera = _vistacamFovVirtualCamera.Get())
                    camera->SetFieldOfView(static_cast<float>(fov));
            })
            .AddTo(_compositeDisposable);
    }
}

void VistacamGameCamera::OnDestroy() {
    _shakeDisposable.Dispose();
    _chunkCompositeDisposable.Clear();
    _compositeDisposable.Clear();
}

void VistacamGameCamera::OnChunkChanged(const Chunk* chunk) {
    _chunkCompositeDisposable.Clear();
    // With no chunk the last goal stays, so the glide keeps heading for the previous chunk's
    // point.
    if (!chunk) return;
    const CameraPoint* point = chunk->GetCameraPoint();
    _roomsPosition = point ? point->Transform().Position() : chunk->Transform().Position();
    if (eng::Transform* overview = _overviewTarget.Get()) overview->SetPosition(_roomsPosition);
}

void VistacamGameCamera::LateUpdate() {
    eng::Transform* room = _roomTarget.Get();
    // Without a tracking point the frame ends here, so the ramp's clock does not advance either.
    if (!room) return;
    GameManager* manager = GameManager::Instance();
    if (!manager || manager->GameState().Value() != GameStates::Game) {
        eng::Ref<Player> player = manager ? manager->CurrentPlayer().Value() : nullptr;
        room->SetPosition(player ? player->Transform().Position() : eng::Vector3::Zero());
    }
    const float dt = eng::Time::DeltaTime();
    _timeFromLastRoomElapsed += dt;
    // A ramp of no length is already at its end, not a division by zero.
    const float ramp = _trackingSmoothDownDuration > 0
                           ? eng::Mathf::Clamp01(_timeFromLastRoomElapsed / _trackingSmoothDownDuration)
                           : 1.f;
    // With the default times of 0.5 and 0.1 over 1 second, 0.25 s elapsed gives a ramp of 0.25 and
    // a smoothing time of 0.4.
    _trackingSmoothTime = eng::Mathf::Lerp(_trackingSmoothTimeStart, _trackingSmoothTimeEnd, ramp);
    room->SetPosition(eng::Vector3::SmoothDamp(room->Position(), _roomsPosition, _smoothVel,
                                               _trackingSmoothTime * eng::Time::TimeScale(), dt));
}

void VistacamGameCamera::Shake(const CamShakeSettings& settings) {
    eng::VirtualCamera* camera = _vistacamShakeVirtualCamera.Get();
    if (!camera) {
        eng::Log::Error("_vistacamShakeVirtualCamera is NULL!");
        return;
    }
    if (camera->Noise().Empty()) return;
    // The earlier shake's timer must go first. Left running, a 1 s shake repeated after 0.8 s
    // would be silenced 0.2 s into the second one.
    _shakeDisposable.Dispose();
    camera->SetAmplitudeGain(settings.amplitude);
    camera->SetFrequencyGain(settings.frequency);
    // The callback holds a reference to the camera and checks it when it fires, since the camera
    // may be gone by then; it touches no member of this object.
    eng::Ref<eng::VirtualCamera> ref(camera);
    _shakeDisposable = eng::Scheduler::Current().After(settings.duration, [ref] {
        if (eng::VirtualCamera* shaken = ref.Get()) shaken->SetAmplitudeGain(0);
    });
}

void VistacamGameCamera::OnAnyActorDeath(Actor*) {
    GameModel* model = GameModel::Instance();
    // The setting is read at each death, so switching it takes effect from the next one.
    if (model && model->GetBoolParam(GameParams::CameraShakeEnabled).Value()) Shake(camShakeSettings);
}

}  // namespace game
