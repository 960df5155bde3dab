// The seat side of the session: the one seat the player may occupy, his moving
// state while he sits, and the camera mode the seat asks for.
#include "engine/core/GameObject.h"
#include "engine/diagnostics/Trace.h"
#include "game/actors/Player.h"
#include "game/core/GameManager.h"
#include "game/core/GameModel.h"
#include "game/world/seats/SeatBase.h"

namespace game {
namespace {

// The camera type the stored parameter carries: seated, stood up from a seat, never seated.
constexpr int kCameraAfterSeat = 0;
constexpr int kCameraSeated = 1;
constexpr int kCameraNeverSeated = 2;

}  // namespace

bool GameManager::EnterSeat(SeatBase* seat) {
    if (!seat || _seat.Value()) return false;
    _seat.SetValue(seat);
    eng::Trace::Record("seat", {{"value", "enter"}, {"seat", seat->GameObject().Name()}});
    if (Player* player = _player.Value().Get()) player->SetMovingState(MovingStates::Seat);
    Model().SetIntParam(GameParams::GameCameraType, kCameraSeated);
    return true;
}

void GameManager::LeaveSeat() {
    SeatBase* seat = _seat.Value().Get();
    if (!seat) return;
    eng::Trace::Record("seat", {{"value", "leave"}, {"seat", seat->GameObject().Name()}});
    seat->CallUnmount();
    _seat.SetValue(nullptr);
    if (Player* player = _player.Value().Get()) player->SetMovingState(MovingStates::Idle);
    Model().SetIntParam(GameParams::GameCameraType, kCameraAfterSeat);
}

}  // namespace game

namespace game {

void GameManager::ResetSeatCamera() {
    // No seat survives a relaunch, so neither may the seated camera the last run stored.
    Model().SetIntParam(GameParams::GameCameraType, kCameraNeverSeated);
}

}  // namespace game
