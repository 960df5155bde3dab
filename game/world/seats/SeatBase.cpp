#include "game/world/seats/SeatBase.h"

#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/rx/Scheduler.h"
#include "game/actors/Player.h"
#include "game/core/GameManager.h"
#include "game/input/InputManager.h"

namespace game {
namespace {

Player* PlayerOf(eng::Collider& collider) {
    if (Player* player = collider.GameObject().GetComponent<Player>()) return player;
    const eng::Rigidbody* body = collider.Rigidbody();
    return body ? body->GameObject().GetComponent<Player>() : nullptr;
}

}  // namespace

void SeatBase::Reflect(eng::Fields& f) {
    f("_actorMountPoint", _actorMountPoint);
}

eng::Transform& SeatBase::ActorMountPoint() {
    if (eng::Transform* point = _actorMountPoint.Get()) return *point;
    return Transform();
}

void SeatBase::OnCreate() {
    LevelObjectBase::OnCreate();
}

Player* SeatBase::Occupant() const {
    if (!_isActive.Value()) return nullptr;
    const GameManager* manager = _gameManager.Get();
    return manager ? manager->CurrentPlayer().Value().Get() : nullptr;
}

void SeatBase::Mount(Player& player) {
    if (_isActive.Value() || player.IsDead()) return;
    GameManager* manager = _gameManager.Get();
    // Only the session's soldier sits down: the session's seat and moving state are his.
    if (!manager || manager->CurrentPlayer().Value().Get() != &player) return;
    eng::Transform* formerParent = player.Transform().Parent();
    // Refused (another seat is held): the soldier walks on as if the seat were not there.
    if (!manager->EnterSeat(this)) return;
    _unmountPoint.Reset(formerParent);
    eng::Transform& mount = ActorMountPoint();
    player.MoveToPosition(mount.Position());
    player.Transform().SetParent(&mount, true);
    player.Transform().SetLocalRotation(eng::Quaternion::Identity());
    SetActive(true);
}

void SeatBase::UnMount() {
    if (!_isActive.Value()) return;
    const GameManager* manager = _gameManager.Get();
    Player* player = manager ? manager->CurrentPlayer().Value().Get() : nullptr;
    // Only a soldier still sitting here is handed back; one already packed away by his pool stays there.
    if (player && player->Transform().Parent() == &ActorMountPoint()) {
        eng::Transform* parent = _unmountPoint.Get();
        if (!parent && manager) parent = &manager->Transform();
        player->Transform().SetParent(parent, true);
    }
    _unmountPoint.Reset();
    SetActive(false);
}

void SeatBase::SetActive(bool isActive) {
    _activateDisposable.Dispose();
    _isActive.SetValue(isActive);
    if (isActive) _activateDisposable = eng::Scheduler::Current().EveryUpdate([this] { ReadHandling(); });
}

void SeatBase::ReadHandling() {
    GameManager* manager = _gameManager.Get();
    InputManager* input = manager ? manager->GetInputManager() : nullptr;
    const eng::Vector2 handling = input ? input->SeatDirection() : eng::Vector2::Zero();
    if (handling.Magnitude() > 0) OnHandling(eng::Vector3(handling.x, 0, handling.y).Normalized());
}

void SeatBase::Leave() {
    if (!_isActive.Value()) return;
    GameManager* manager = _gameManager.Get();
    if (manager && manager->CurrentSeat().Value().Get() == this) {
        manager->LeaveSeat();
    } else {
        UnMount();
    }
}

void SeatBase::OnTriggerEnter(eng::Collider& other) {
    if (Player* player = PlayerOf(other)) Mount(*player);
}

void SeatBase::OnTriggerExit(eng::Collider& other) {
    if (PlayerOf(other)) Leave();
}

void SeatBase::OnBeforeReturnToPool() {
    // Packed away occupied (the chunk cleaned up under a seated soldier): the session lets go of
    // the seat too, or it would refuse every seat after this one.
    Leave();
    _activateDisposable.Dispose();
    LevelObjectBase::OnBeforeReturnToPool();
}

void SeatBase::OnDestroy() {
    // Destroyed only with its scene: standing a soldier up now would bring back the agent of an
    // object on its way out. The session's reference reads empty by itself.
    _activateDisposable.Dispose();
    _compositeDisposable.Clear();
    LevelObjectBase::OnDestroy();
}

}  // namespace game
