/*
 * Supplies the direction the player walks by, from the drawn path or from the active joystick, as
 * _directControl stands at each call. OnCreate ties it to the game manager: play starting releases
 * the joystick, taking or leaving a seat swaps the joystick kind, and touches are passed on to the
 * session. The joystick switcher and the drawing input are looked up on demand and kept once
 * found, so callers must expect either to be absent.
 */
#include "game/input/InputManager.h"

#include "engine/core/Engine.h"
#include "engine/core/Fields.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/joystick/Joystick.h"
#include "game/actors/Player.h"
#include "game/core/GameManager.h"
#include "game/input/JoystickSwitcher.h"
#include "game/input/SplineDrawInput.h"
#include "game/world/seats/SeatBase.h"

namespace game {

eng::Vector2 InputManager::Direction() {
    if (_directControl) {
        // No joystick shown: nothing steers, so the player stands.
        const eng::Joystick* joystick = GetCurrentJoystick();
        return joystick ? joystick->Direction() : eng::Vector2::Zero();
    }
    GameManager* manager = _gameManager.Get();
    const Player* player = manager ? manager->CurrentPlayer().Value().Get() : nullptr;
    SplineDrawInput* draw = GetSplineDrawInput();
    if (!player || !draw) return eng::Vector2::Zero();
    // Asking for the direction has a side effect: points already reached are removed from the
    // shared list itself, so the drawn path shrinks and SplineDrawInput can later tell how much
    // was left.
    return GetMovementDir(draw->Points(), player->Transform().Position());
}

JoystickSwitcher* InputManager::Switcher() const {
    if (!_joystickSwitcher) {
        if (eng::Engine* engine = eng::Engine::Current())
            _joystickSwitcher.Reset(engine->ActiveScene().FindObjectOfType<JoystickSwitcher>(true));
    }
    return _joystickSwitcher.Get();
}

eng::Vector2 InputManager::SeatDirection() const {
    const eng::Joystick* joystick = GetCurrentJoystick();
    return joystick ? joystick->Direction() : eng::Vector2::Zero();
}

void InputManager::OnSeatChanged(bool seated) {
    JoystickSwitcher* switcher = Switcher();
    if (!switcher) return;
    if (seated) {
        // Type must be read before the seat's kind is set, because SetJoystickType overwrites it.
        _typeBeforeSeat = switcher->Type();
        switcher->SetJoystickType(_seatJoystickType);
    } else {
        switcher->SetJoystickType(_typeBeforeSeat);
    }
}

eng::Vector2 InputManager::GetMovementDir(eng::ObservableList<eng::Vector3>& points,
                                          const eng::Vector3& playerPos) {
    while (!points.Empty()) {
        const eng::Vector3 next = points[0];
        // With a reached distance of 0.3, a player at the origin and points (0.2, 0, 0) and (3, 0,
        // 4), the first point is dropped and the second gives (0.6, 0.8).
        if (eng::Vector3::Distance(next, playerPos) < _reachedPointDist) {
            points.RemoveAt(0);
            continue;
        }
        const eng::Vector3 d = (next - playerPos).Normalized();
        return {d.x, d.z};
    }
    return eng::Vector2::Zero();
}

eng::Joystick* InputManager::GetCurrentJoystick() const {
    const JoystickSwitcher* switcher = Switcher();
    return switcher ? switcher->Joystick().Value().Get() : nullptr;
}

SplineDrawInput* InputManager::GetSplineDrawInput() {
    if (!_splineDrawInput) _splineDrawInput.Reset(SplineDrawInput::Find());
    return _splineDrawInput.Get();
}

void InputManager::OnCreate() {
    _gameManager.Reset(GameManager::Instance());
    if (GameManager* manager = _gameManager.Get()) {
        manager->GameStateChangedAsObservable()
            .Subscribe([this](const GameStates& state) {
                if (state != GameStates::Game) return;
                // A handle held over from the menus must read zero once play starts.
                if (eng::Joystick* joystick = GetCurrentJoystick()) joystick->Release();
            })
            .AddTo(_compositeDisposable);
        manager->CurrentSeat()
            .Subscribe([this, seated = false](const eng::Ref<SeatBase>& seat) mutable {
                // Only a change between no seat and some seat counts. Moving straight from one
                // seat to another must not call OnSeatChanged(true) again, or the seat's own
                // joystick would be saved as the kind to restore.
                if (static_cast<bool>(seat) == seated) return;
                seated = static_cast<bool>(seat);
                OnSeatChanged(seated);
            })
            .AddTo(_compositeDisposable);
        // Holding a finger during play speeds the game up.
        _hasTouches
            .Subscribe([ref = eng::Ref<GameManager>(manager)](const bool& touching) {
                if (GameManager* session = ref.Get()) session->OnTouchesChanged(touching);
            })
            .AddTo(_compositeDisposable);
    }
    if (!_directControl) {
        // Path mode steers without a joystick; in direct mode the switcher's own choice is left
        // alone.
        if (JoystickSwitcher* switcher = Switcher()) switcher->SetJoystickType(JoystickTypes::None);
    }
}

void InputManager::Update() {
    _hasTouches.SetValue(eng::Input::TouchCount() > 0);
}

void InputManager::OnDestroy() {
    // The subscriptions capture this, so they must end before the component does.
    _compositeDisposable.Clear();
}

void InputManager::Reflect(eng::Fields& f) {
    f("_directControl", _directControl);
    f("_reachedPointDist", _reachedPointDist);
    f("_splineDrawInput", _splineDrawInput);
    f("_seatJoystickType", _seatJoystickType);
}

}  // namespace game
