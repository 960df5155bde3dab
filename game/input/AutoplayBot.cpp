/*
 * Plays the game by queuing finger events on the scripted input source. After an update it follows
 * the session's state and, once the pacing delay, a pending transition and earlier queued input
 * are out of the way, takes one turn: it closes a prompt or advertisement, releases a charged
 * ability, works a seat, or does what the state asks. _nextActionAt sets the time of the next
 * turn. The subscriptions made in Manager keep the win and loss counts that decide when the bot
 * quits or gives up.
 */
#include "game/input/AutoplayBot.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/services/AdOverlay.h"
#include "engine/services/RateUsPopup.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "game/actors/Player.h"
#include "game/actors/abilities/AbilityBase.h"
#include "game/actors/abilities/AbilityController.h"
#include "game/ai/EnemyBase.h"
#include "game/camera/CameraController.h"
#include "game/combat/weapons/WeaponBase.h"
#include "game/core/GameManager.h"
#include "game/input/FinishStroke.h"
#include "game/world/Chunk.h"
#include "game/world/FinishPoint.h"
#include "game/world/seats/TurretSeat.h"

namespace game {

void AutoplayBot::Configure(const Settings& settings) {
    _settings = settings;
    // Written as a negated comparison so that NaN, which compares false with everything, gets the
    // default as well as zero and negative values.
    if (!(_settings.fingerSpeed > 0)) _settings.fingerSpeed = 12.0f;
    if (!(_settings.eventInterval > 0)) _settings.eventInterval = 1 / 60.0f;
    if (_settings.maxLosses < 1) _settings.maxLosses = 1;
    if (!(_settings.drawTimeout > 0)) _settings.drawTimeout = 60;
}

GameManager* AutoplayBot::Manager() {
    // The session is looked up when first needed and kept, so the subscriptions are made once for
    // it and not on each call.
    if (!_manager) {
        eng::Engine* engine = eng::Engine::Current();
        GameManager* found = engine ? engine->ActiveScene().FindObjectOfType<GameManager>() : nullptr;
        if (!found) return nullptr;
        _manager.Reset(found);
        _levelCompleted =
            found->OnLevelCompletedAsObservable().Subscribe([this](const LevelData&) { ++_levelsWon; });
        _levelStarted =
            found->OnLevelStartedAsObservable().Subscribe([this](const LevelData& level) {
                _level = level;
                // Decided when the level starts and kept for the whole try; HoldFinger reads it to
                // leave the speed-up off.
                _retrying = _losses.contains(LevelLabel(level));
            });
        _levelFailed = found->OnLevelFailedAsObservable().Subscribe(
            [this](const LevelData& level) { OnLevelFailed(level); });
        // Back to None, so AfterUpdate treats the state of the newly found session as just entered
        // and gives it a settle delay.
        _state = GameStates::None;
    }
    return _manager.Get();
}

void AutoplayBot::SceneUnloading() {
    // The finger goes up before the session is let go. Clearing _manager makes the next Manager
    // call search again and subscribe anew; the win and loss counts are left as they are.
    ReleaseFinger();
    _levelCompleted.Dispose();
    _levelFailed.Dispose();
    _levelStarted.Dispose();
    _manager.Reset();
}

void AutoplayBot::OnStateEntered(GameStates state) {
    // The speed-up finger belongs to Game alone, so it is lifted before another state's taps and
    // strokes begin.
    if (state != GameStates::Game) ReleaseFinger();
    _state = state;
    _nextActionAt = eng::Time::UnscaledTime() + _settings.settleDelay;
    // Starts two clocks at once: the give-up timeout in AfterUpdate and the tutorial wait in
    // DrawPathToFinish.
    if (state == GameStates::Draw) _drawSince = eng::Time::UnscaledTime();
}

std::string AutoplayBot::LevelLabel(const LevelData& level) {
    return "level " + std::to_string(level.LevelNum) + " (" + level.LevelName + ")";
}

void AutoplayBot::OnLevelFailed(const LevelData& level) {
    const std::string key = LevelLabel(level);
    // A level not yet in the map starts from zero, so its first loss makes 1. With maxLosses at 3
    // the third loss ends the run; a win in between does not clear the count here.
    const int losses = ++_losses[key];
    if (losses >= _settings.maxLosses) GiveUp(key + " lost " + std::to_string(losses) + " times");
}

void AutoplayBot::GiveUp(const std::string& reason) {
    // The first reason stands, and AfterUpdate takes no more turns once it is set.
    if (_gaveUp) return;
    _gaveUp = reason;
    eng::Log::Error("AutoplayBot: giving up: " + reason);
    if (eng::Engine* engine = eng::Engine::Current()) engine->Quit();
}

void AutoplayBot::AfterUpdate() {
    GameManager* manager = Manager();
    if (!manager) return;
    const GameStates state = manager->GameState().Value();
    // Must come before the timeout test: entering Draw renews _drawSince, and without that a
    // second Draw would be timed from the earlier one.
    if (state != _state) OnStateEntered(state);
    if (_gaveUp) return;
    const double now = eng::Time::UnscaledTime();
    // Tested ahead of the pacing return below, so the timeout also counts while a transition or
    // queued input keeps the bot waiting.
    if (state == GameStates::Draw && now - _drawSince > _settings.drawTimeout) {
        GiveUp(LevelLabel(_level) + ": no stroke reached the finish in " +
               std::to_string(static_cast<int>(_settings.drawTimeout)) + " s of game time");
        return;
    }
    if (now < _nextActionAt || manager->TransitionPending()) return;
    eng::InputSystem* input = eng::Input::System();
    if (!input || input->Scripted().PendingCount() > 0) return;  // the finger is still busy

    // A prompt or an advertisement over the game takes the finger first, as it would a person's.
    if (DismissOverlays()) {
        _nextActionAt = now + _settings.settleDelay;
        return;
    }
    if (state == GameStates::Game && (ReleaseAbility() || PlaySeat(now))) {
        // PlaySeat may already have chosen a later time, such as the settle delay after pressing
        // the leave button; the short interval fills in when nothing did.
        if (_nextActionAt <= now) _nextActionAt = now + _settings.seatAimInterval;
        return;
    }
    bool acted = false;
    switch (state) {
        case GameStates::MainMenu:
            acted = PressButton({_settings.startButton});
            break;
        case GameStates::Draw:
            acted = DrawPathToFinish();
            break;
        case GameStates::Game:
            // Leaves acted false, so the next look at abilities and seats comes after the settle
            // delay, not the retry delay.
            HoldFinger();
            break;
        case GameStates::LevelResult:
            // A level count of zero or less sets no goal, and the bot plays on.
            if (_settings.levels > 0 && _levelsWon >= _settings.levels) {
                eng::Log::Info("AutoplayBot: " + std::to_string(_levelsWon) + " levels won; quitting");
                if (eng::Engine* engine = eng::Engine::Current()) engine->Quit();
                return;
            }
            acted = PressButton(_settings.continueButtons);
            break;
        default:
            break;
    }
    // Whether or not it worked, look again a little later: a press may land on a screen still
    // fading in, and a stroke may miss.
    _nextActionAt = now + (acted ? _settings.retryDelay : _settings.settleDelay);
}

void AutoplayBot::HoldFinger() {
    eng::InputSystem* input = eng::Input::System();
    // A level lost once is played again at its own pace: past the authored set a level starts
    // every try from the same random state, so the same hurried play would lose the same way.
    if (_holding || !_settings.holdToSpeedUp || _retrying || !input) return;
    const eng::Vector2Int screen = input->ScreenSize();
    _holdAt = eng::Vector2(static_cast<float>(screen.x) * 0.5f, static_cast<float>(screen.y) * 0.5f);
    input->Scripted().PointerDown(_settings.holdFingerId, _holdAt);
    _holding = true;
}

// Tells whether there was a finger to lift. PlaySeat and ReleaseAbility count a lift as their
// whole turn and go on in a later one, when the release has left the queue.
bool AutoplayBot::ReleaseFinger() {
    if (!_holding) return false;
    _holding = false;
    if (eng::InputSystem* input = eng::Input::System())
        input->Scripted().PointerUp(_settings.holdFingerId, _holdAt);
    return true;
}

bool AutoplayBot::Tap(const eng::Button* button) {
    eng::InputSystem* input = eng::Input::System();
    // A null, hidden or disabled button gives false, so callers can go on to another candidate.
    // True means that the tap was queued, not that the button has reacted to it.
    if (!input || !button || !button->IsActiveAndEnabled() || !button->IsInteractable()) return false;
    const eng::Rect rect = eng::RectTransform::Of(button->GameObject()).ScreenRect();
    input->Scripted().Tap(_settings.fingerId, rect.Center());
    return true;
}

bool AutoplayBot::DismissOverlays() {
    eng::Engine* engine = eng::Engine::Current();
    if (!engine) return false;
    const eng::Scene& scene = engine->ActiveScene();
    // A popup whose button cannot be tapped does not end the search: the advertisement is tried
    // next, and if that fails too, normal play goes on.
    if (const eng::RateUsPopup* rateUs = scene.FindObjectOfType<eng::RateUsPopup>()) {
        if (Tap(rateUs->LaterButton())) return true;
    }
    if (const eng::AdOverlay* ad = scene.FindObjectOfType<eng::AdOverlay>()) {
        if (Tap(ad->CloseButton())) return true;
    }
    return false;
}

bool AutoplayBot::PressButton(const std::vector<std::string>& names) {
    eng::Engine* engine = eng::Engine::Current();
    if (!engine) return false;
    // The scene's order decides, not the order of names: the first button found that bears one of
    // the names and accepts a tap is used, and a hidden namesake is passed over.
    for (eng::Button* button : engine->ActiveScene().FindObjectsOfType<eng::Button>()) {
        const std::string& name = button->GameObject().Name();
        if (std::find(names.begin(), names.end(), name) == names.end()) continue;
        if (Tap(button)) return true;
    }
    return false;
}

bool AutoplayBot::DrawPathToFinish() {
    GameManager* manager = Manager();
    eng::InputSystem* input = eng::Input::System();
    if (!manager || !input) return false;
    // A new player watches the tutorial's finger trace the way once before copying it.
    const Chunk* chunk = manager->CurrentChunk().Value().Get();
    if (chunk && chunk->GoalType() == GoalTypes::Tutorial &&
        eng::Time::UnscaledTime() - _drawSince < _settings.tutorialWatchSeconds)
        return false;
    // Speed times interval is the spacing of the stroke's points: 12 at 1/60 s gives 0.2 between
    // one finger event and the next.
    const FinishStroke::Stroke stroke =
        FinishStroke::FromSoldier(*manager, _settings.fingerSpeed * _settings.eventInterval);
    // A single point makes no stroke; AfterUpdate then tries again after the settle delay.
    if (stroke.points.size() < 2) return false;
    input->Scripted().Drag(_settings.fingerId, stroke.points);
    ++_strokes;
    eng::Log::Info("AutoplayBot: stroke " + std::to_string(_strokes) + " of " +
                   std::to_string(stroke.points.size()) + " finger events along " +
                   std::to_string(stroke.corners) + " path corners");
    return true;
}

bool AutoplayBot::PlaySeat(double now) {
    GameManager* manager = Manager();
    SeatBase* seat = manager ? manager->CurrentSeat().Value().Get() : nullptr;
    if (!seat) {
        // Forgets the sitting time, so the next seat starts with fresh clocks.
        _seatedSince = -1;
        return false;
    }
    // The seat's stick follows a finger down anywhere: the speed-up finger must not steer it.
    if (ReleaseFinger()) return true;
    // Both clocks start on sitting down, so a seat with no enemy in reach yet is kept for
    // seatClearDelay before the wave counts as over.
    if (_seatedSince < 0) _seatedSince = _seatLastEnemyAt = now;
    const auto* turret = dynamic_cast<const TurretSeat*>(seat);
    // On a seat that is not a turret there is no gun and so no target; the bot gets up once
    // seatClearDelay or seatTimeout has run out.
    const WeaponBase* gun = turret ? turret->Weapon() : nullptr;
    const Chunk* chunk = manager->CurrentChunk().Value().Get();

    // The nearest live enemy within the gun's reach.
    const EnemyBase* target = nullptr;
    // Starting from the range lets one comparison do both jobs. With a reach of 20 and enemies at
    // 25, 12 and 15, the first is out of reach, the second becomes the target and the third is
    // farther than it.
    float nearest = gun ? gun->FiringRange() : 0.0f;
    if (chunk && gun) {
        for (EnemyBase* enemy : chunk->AliveEnemies()) {
            if (!enemy || enemy->IsDead()) continue;
            const float distance = eng::Vector3::Distance(enemy->GetWorldPos(), gun->FirePosition());
            if (distance > nearest) continue;
            nearest = distance;
            target = enemy;
        }
    }
    if (target) _seatLastEnemyAt = now;
    const bool waveOver = now - _seatLastEnemyAt > _settings.seatClearDelay;
    // The clocks keep running after the press, so if the bot is still seated with nothing in
    // reach, the button is pressed again after the settle delay.
    if (waveOver || now - _seatedSince > _settings.seatTimeout) {
        _nextActionAt = now + _settings.settleDelay;
        PressButton({_settings.leaveSeatButton});
        return true;
    }
    if (target) {
        eng::Vector3 forward = gun->FireForward();
        eng::Vector3 toTarget = target->GetWorldPos() - gun->FirePosition();
        // Height is dropped from both vectors, so the angle is the turn about the vertical axis
        // alone, and its sign tells the side.
        forward.y = toTarget.y = 0;
        const float angle = eng::Vector3::SignedAngle(forward, toTarget, eng::Vector3::Up());
        // The seat turns by the sideways share of the push: far off, straight sideways; close,
        // mostly up with a little sideways, as a thumb eases onto a target.
        if (std::abs(angle) > 1.5f) NudgeJoystick(std::clamp(angle / 30.0f, -1.0f, 1.0f));
    }
    _nextActionAt = now + _settings.seatAimInterval;
    return true;
}

void AutoplayBot::NudgeJoystick(float push) {
    eng::InputSystem* input = eng::Input::System();
    if (!input) return;
    const eng::Vector2 screen(static_cast<float>(eng::Input::ScreenWidth()),
                              static_cast<float>(eng::Input::ScreenHeight()));
    // Low on the left half, where the seat's stick takes a finger and the leave button is not.
    const eng::Vector2 centre(screen.x * 0.35f, screen.y * 0.2f);
    // The upward part fills the direction up to length 1, so the finger travels the same 12% of
    // the screen's width for any push and just the angle changes. On a screen 1000 wide, a push of
    // 0.6 moves it 72 across and 96 up; a push of 0.05 is raised to 0.08 sideways, nearly straight
    // up.
    const float sideways = std::max(0.08f, std::abs(push));
    const eng::Vector2 direction((push < 0 ? -1.0f : 1.0f) * sideways,
                                 std::sqrt(std::max(0.0f, 1.0f - sideways * sideways)));
    const eng::Vector2 held = centre + direction * (screen.x * 0.12f);
    constexpr int kHeldFrames = 2;
    // Three points in all: the finger goes down at the centre, then stays at the held point for
    // two.
    std::vector<eng::Vector2> stroke(kHeldFrames + 1, held);
    stroke.front() = centre;
    input->Scripted().Drag(_settings.fingerId, stroke);
}

// True means the turn is used up. With the speed-up finger down a release takes two turns, one to
// lift it and a later one to tap.
bool AutoplayBot::ReleaseAbility() {
    GameManager* manager = Manager();
    const Player* player = manager ? manager->CurrentPlayer().Value().Get() : nullptr;
    const AbilityController* controller = player ? player->AbilityController() : nullptr;
    const AbilityBase* ability = controller ? controller->CurrentAbility().Value().Get() : nullptr;
    const Chunk* chunk = manager->CurrentChunk().Value().Get();
    eng::InputSystem* input = eng::Input::System();
    if (!ability || !chunk || !input || ability->CurrentCharge().Value() < ability->MaxCharge()) return false;
    int near = 0;
    for (EnemyBase* enemy : chunk->AliveEnemies()) {
        if (enemy && !enemy->IsDead() &&
            eng::Vector3::Distance(enemy->GetWorldPos(), player->Transform().Position()) < ability->Range())
            ++near;
    }
    // The charge is saved until at least two live enemies are nearer than the ability's range; one
    // standing exactly at the range does not count.
    if (near < 2) return false;
    // The speed-up finger comes off first: a tap is a lone quick touch.
    if (ReleaseFinger()) return true;
    // High over the field, clear of the seat's stick and buttons: any quick tap counts.
    // A frame with no finger first, so the tap is not read as the end of the last stick hold.
    input->Scripted().Tap(_settings.fingerId,
                          {eng::Input::ScreenWidth() * 0.5f, eng::Input::ScreenHeight() * 0.7f},
                          eng::Time::FrameCount() + 2);
    return true;
}

}  // namespace game
