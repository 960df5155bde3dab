/*
 * Drives the drop of the player from a hovering ship, led by changes of the game state. LevelStart
 * boards him if needed and starts two separate tweens: his fall, owned by the ride, and the ship's
 * own dip and departure, held in _flight. MainMenu cancels both, and later states other than
 * StageStart force the fall to its end. The player's parent tells whether he is aboard, so
 * boarding and dropping are changes of parent.
 */
#include "game/world/carriers/DropShip.h"

#include <algorithm>

#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/tween/Sequence.h"
#include "game/actors/Player.h"
#include "game/core/GameManager.h"
#include "game/world/Chunk.h"

namespace game {

void DropShip::Reflect(eng::Fields& f) {
    f("_visualRoot", _visualRoot);
    f("_playerPoint", _playerPoint);
    f("_fallDuration", _fallDuration);
    f("_fallMoveCurve", _fallMoveCurve);
    f("_fallRotateCurve", _fallRotateCurve);
    f("_showOnGameStates", _showOnGameStates);
    f("_flightRoot", _flightRoot);
    f("_dipOffset", _dipOffset);
    f("_dipDuration", _dipDuration);
    f("_departOffset", _departOffset);
    f("_departDuration", _departDuration);
}

// Clearing first keeps a second rent from doubling the subscription. Only visibility is caught up
// with the current state; no drop is started here.
void DropShip::OnAfterRentFromPool() {
    _compositeDisposable.Clear();
    ResetFlight();
    if (GameManager* manager = _gameManager.Get()) {
        manager->GameStateChangedAsObservable()
            .Subscribe([this](const GameStates& state) { OnGameState(state); })
            .AddTo(_compositeDisposable);
        // Rented inside a state change, the ship does not hear that change: take it up now.
        ShowFor(manager->GameState().Value());
    }
    LevelObjectBase::OnAfterRentFromPool();
}

void DropShip::OnReturnToPool() {
    _compositeDisposable.Clear();
    // Aborting stops the fall where the soldier is, so it cannot go on moving him once the ship is
    // parked.
    _ride.Abort();
    ResetFlight();
    // The soldier on deck stays in the scene: he must not be parked with the ship.
    if (Player* player = SessionPlayer(); player && IsAboard(*player))
        player->Transform().SetParent(Transform().Parent(), true);
    LevelObjectBase::OnReturnToPool();
}

void DropShip::OnDestroy() {
    _compositeDisposable.Clear();
    _ride.Abort();
    _flight.Kill();
}

Player* DropShip::SessionPlayer() const {
    GameManager* manager = _gameManager.Get();
    return manager ? manager->CurrentPlayer().Value().Get() : nullptr;
}

// Aboard means being a direct child of the player point. A falling soldier no longer counts, since
// StartDrop has moved him to the ship's own parent.
bool DropShip::IsAboard(const Player& player) const {
    const eng::Transform* point = _playerPoint.Get();
    return point && player.Transform().Parent() == point;
}

// Falls back to the world origin when there is no manager or no current chunk.
eng::Vector3 DropShip::DropTarget() const {
    GameManager* manager = _gameManager.Get();
    const Chunk* chunk = manager ? manager->CurrentChunk().Value().Get() : nullptr;
    return chunk ? chunk->StartPositionWorld() : eng::Vector3::Zero();
}

// With a chunk start at (0, 0, 40) and an offset of (0, 20, 0) the ship hovers at (0, 20, 40).
eng::Vector3 DropShip::HoverPosition() const {
    GameManager* manager = _gameManager.Get();
    const eng::Vector3 offset = manager ? manager->Config().DropShipSpawnOffset : eng::Vector3::Zero();
    return DropTarget() + offset;
}

// An empty state list hides the ship in every state.
void DropShip::ShowFor(GameStates state) {
    eng::GameObject* root = _visualRoot.Get();
    if (!root) return;
    const bool show =
        std::find(_showOnGameStates.begin(), _showOnGameStates.end(), state) != _showOnGameStates.end();
    if (root->ActiveSelf() != show) root->SetActive(show);
}

void DropShip::OnGameState(GameStates state) {
    ShowFor(state);
    switch (state) {
        case GameStates::LevelStart:
            StartDrop();
            break;
        case GameStates::MainMenu:
            // The fall is cut short rather than completed: the soldier stays where he is and is
            // only turned to face back.
            _ride.Abort();
            ResetFlight();
            if (Player* player = SessionPlayer())
                player->Transform().SetRotation(eng::Quaternion::LookRotation(eng::Vector3::Back()));
            break;
        // A fall under way goes on undisturbed in this state.
        case GameStates::StageStart:
            break;
        default:
            // Drawing starts from where the soldier stands: he must be on the ground by then.
            FinishDrop();
            break;
    }
}

// An old fall is stopped first, or its tween would pull the soldier off the deck. The ship is
// moved before he is attached, and his local position is then zeroed, so he ends up exactly on the
// point.
void DropShip::TakeAboard(Player* player) {
    _ride.Abort();
    ResetFlight();
    Transform().SetPosition(HoverPosition());
    eng::Transform* point = _playerPoint.Get();
    if (!player || !point) return;
    eng::Transform& soldier = player->Transform();
    soldier.SetParent(point, false);
    soldier.SetLocalPosition(eng::Vector3::Zero());
    soldier.SetRotation(eng::Quaternion::LookRotation(point->Forward(), eng::Vector3::Up()));
}

void DropShip::StartDrop() {
    Player* player = SessionPlayer();
    if (!player) return;
    // A level after the first starts with the soldier already at its start: he boards again, so
    // every level begins with the drop the ship is shown for.
    if (!IsAboard(*player)) TakeAboard(player);
    eng::Transform& soldier = player->Transform();
    // Leaves the deck with his world position kept, so the ship's further movement does not carry
    // him along.
    soldier.SetParent(Transform().Parent(), true);
    const eng::Vector3 target = DropTarget();
    const eng::Quaternion facing = eng::Quaternion::LookRotation(eng::Vector3::Forward(), eng::Vector3::Up());
    // Started before the check of the fall time, so the ship departs even when the soldier is
    // placed at once.
    StartFlight();
    // No time to fall means no ride: he is set on the target directly and his moving state is not
    // touched.
    if (_fallDuration <= 0) {
        soldier.SetPositionAndRotation(target, facing);
        return;
    }
    // The ride must begin before the tween is handed over, because aborting an earlier ride clears
    // the stored tween.
    _ride.Begin(*player, MovingStates::Transporting);
    eng::Sequence fall = eng::Sequence::Create();
    fall.Append(eng::Tween::Move(soldier, target, _fallDuration).SetEase(_fallMoveCurve))
        .Join(eng::Tween::Rotate(soldier, facing, _fallDuration).SetEase(_fallRotateCurve));
    fall.SetLink(GameObject());
    fall.OnComplete([this] { _ride.Land(); });
    _ride.SetTween(fall);
}

void DropShip::FinishDrop() {
    if (!_ride.Active()) return;
    // A copy of the handle is taken because completing the fall lands the rider, and landing
    // resets the tween stored in the ride. The second Land then finds no rider and changes
    // nothing.
    eng::Tween fall = _ride.Motion();
    fall.Complete();
    // Completing lands him; a fall whose tween had already gone still ends here.
    _ride.Land();
}

void DropShip::StartFlight() {
    ResetFlight();
    eng::Transform* root = _flightRoot.Get();
    if (!root) return;
    // The wait fills the rest of the fall. With a dip of 0.5 s and a fall of 2 s it lasts 1.5 s,
    // so departure starts as the soldier lands; with a dip of 3 s the wait is 0 and departure
    // starts at 3 s.
    const float dip = std::max(0.0f, _dipDuration);
    eng::Sequence flight = eng::Sequence::Create();
    // Both offsets are local positions measured from the same rest point, so the departure offset
    // is not added to the dip.
    flight.Append(eng::Tween::LocalMove(*root, _dipOffset, dip).SetEase(eng::Ease::OutQuad))
        .AppendInterval(std::max(0.0f, _fallDuration - dip))
        .Append(eng::Tween::LocalMove(*root, _departOffset, std::max(0.0f, _departDuration))
                    .SetEase(eng::Ease::InQuad));
    flight.SetLink(GameObject());
    _flight = flight;
}

void DropShip::ResetFlight() {
    // Killed before the root is put back to zero, as a live tween would move it away again.
    _flight.Kill();
    _flight = eng::Tween();
    if (eng::Transform* root = _flightRoot.Get()) root->SetLocalPosition(eng::Vector3::Zero());
}

}  // namespace game
