/*
 * Inspects the running game once per call and returns a sentence about the first thing found
 * broken, or nothing. The session check goes first because it also finds the GameManager that the
 * time, progress and cover checks work from. The session, time, transform and pool checks judge
 * the present moment alone, while progress and cover remember when a condition began and compare
 * its age with a limit. The same instance must therefore be asked again frame after frame, with
 * its members kept in between.
 */
#include "game/debug/RunInvariants.h"

#include <algorithm>
#include <cmath>
#include <sstream>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "game/actors/Player.h"
#include "game/core/GameManager.h"
#include "game/core/GameModel.h"
#include "game/core/Pool.h"
#include "game/ui/FadeScreen.h"
#include "game/world/Chunk.h"

namespace game {
namespace {

bool Finite(const eng::Vector3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

bool Finite(const eng::Quaternion& q) {
    return std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w);
}

// Climbs from the object to its root and puts each parent's name in front, so a Gun under Hand
// under Soldier reads "Soldier/Hand/Gun".
std::string PathOf(const eng::Transform& transform) {
    std::string path = transform.GameObject().Name();
    for (const eng::Transform* t = transform.Parent(); t; t = t->Parent())
        path = t->GameObject().Name() + "/" + path;
    return path;
}

std::string Text(const eng::Vector3& v) {
    std::ostringstream out;
    out << '(' << v.x << ", " << v.y << ", " << v.z << ')';
    return out.str();
}

std::string Text(const eng::Quaternion& q) {
    std::ostringstream out;
    out << '(' << q.x << ", " << q.y << ", " << q.z << ", " << q.w << ')';
    return out.str();
}

// Depth first through the active objects; the first transform that is not a number, or nothing.
std::optional<std::string> FirstBrokenTransform(const eng::Transform& t) {
    // Returning here leaves out the children as well: whatever sits under an inactive object is
    // not examined until it becomes active.
    if (!t.GameObject().ActiveInHierarchy()) return std::nullopt;
    // The local values are tested, not the world ones, so the message names the object that holds
    // the bad number and not a child that merely inherits it.
    if (!Finite(t.LocalPosition()))
        return "the position of " + PathOf(t) + " is not a number: " + Text(t.LocalPosition());
    if (!Finite(t.LocalRotation()))
        return "the rotation of " + PathOf(t) + " is not a number: " + Text(t.LocalRotation());
    if (!Finite(t.LocalScale()))
        return "the scale of " + PathOf(t) + " is not a number: " + Text(t.LocalScale());
    for (int i = 0; i < t.ChildCount(); ++i) {
        if (auto broken = FirstBrokenTransform(t.GetChild(i))) return broken;
    }
    return std::nullopt;
}

// States that the session leaves on its own, by a timer or a fade.
bool IsPassing(GameStates state) {
    // States that fall to the default, such as Draw or Game, may last as long as the player likes,
    // so CheckProgress sets no passing limit on them; it times None and Init by the start-up limit
    // instead.
    switch (state) {
        case GameStates::LevelStart:
        case GameStates::StageStart:
        case GameStates::StageEnd:
        case GameStates::StageComplete:
        case GameStates::LevelEnd:
            return true;
        default:
            return false;
    }
}

}  // namespace

std::optional<std::string> RunInvariants::Check(eng::Engine& engine) {
    // Filled in by CheckSession. It stays null while the scene has no session, which CheckTime and
    // CheckProgress accept and which skips the cover check.
    GameManager* manager = nullptr;
    // A broken check ends the call, so those after it do not run in that frame and the timers of
    // CheckProgress and CheckCover do not move on.
    if (auto broken = CheckSession(engine, manager)) return broken;
    if (auto broken = CheckTime(manager)) return broken;
    if (auto broken = CheckTransforms(engine)) return broken;
    if (auto broken = CheckPools()) return broken;
    if (auto broken = CheckProgress(manager, eng::Time::UnscaledTime())) return broken;
    return manager ? CheckCover(engine, manager->GameState().Value(), eng::Time::UnscaledTime())
                   : std::nullopt;
}

std::optional<std::string> RunInvariants::CheckCover(eng::Engine& engine, GameStates state, double now) {
    // The states in which the game waits for a finger; a cover over them hides what it waits for.
    const bool waiting = state == GameStates::MainMenu || state == GameStates::Draw ||
                         state == GameStates::Game || state == GameStates::LevelResult;
    const FadeScreen* fade = engine.ActiveScene().FindObjectOfType<FadeScreen>();
    // A cover part of the way through its fade, say at 0.9, counts as not covering and sets the
    // timer back.
    const bool covered = waiting && fade && fade->CoverAlpha() > 0.99f;
    if (!covered) {
        _coveredSince = -1;
        return std::nullopt;
    }
    // Set on the first covered call alone. Passing from one waiting state to another under the
    // same cover does not restart it. With the default limit of 15 s, a cover first seen at 100 s
    // is accepted up to 115 s and reported after that.
    if (_coveredSince < 0) _coveredSince = now;
    if (now - _coveredSince <= _limits.maxCovered) return std::nullopt;
    std::ostringstream out;
    out << "the fade cover has hidden " << GameStateName(state) << " for " << now - _coveredSince << " s";
    return out.str();
}

std::optional<std::string> RunInvariants::CheckSession(eng::Engine& engine, GameManager*& manager) {
    const eng::Scene& scene = engine.ActiveScene();
    const std::vector<GameManager*> managers = scene.FindObjectsOfType<GameManager>(true);
    if (managers.size() > 1) return std::to_string(managers.size()) + " game sessions in the scene at once";
    manager = managers.empty() ? nullptr : managers.front();
    if (!manager) return std::nullopt;

    const GameStates state = manager->GameState().Value();
    // The raw number goes into the message because the name would read just "Unknown".
    if (GameStateName(state) == "Unknown")
        return "the session is in no known state (" + std::to_string(static_cast<int>(state)) + ")";
    const std::vector<Chunk*> chunks = scene.FindObjectsOfType<Chunk>(true);
    if (chunks.size() > 1) return std::to_string(chunks.size()) + " chunks in the scene at once";
    const Chunk* current = manager->CurrentChunk().Value().Get();
    // A session without a chunk passes, even with one in the scene; a chunk the session does hold
    // must be the single one found there.
    if (current && (chunks.empty() || chunks.front() != current))
        return "the session's chunk is not the one in the scene";

    int activePlayers = 0;
    for (const Player* player : scene.FindObjectsOfType<Player>(false))
        activePlayers += player->GameObject().ActiveInHierarchy() ? 1 : 0;
    if (activePlayers > 1) return std::to_string(activePlayers) + " soldiers in play at once";
    const Player* player = manager->CurrentPlayer().Value().Get();
    if (player && !player->GameObject().ActiveInHierarchy())
        return "the session's soldier is back in its pool but still the session's";
    return std::nullopt;
}

std::optional<std::string> RunInvariants::CheckTime(const GameManager* manager) const {
    const float scale = eng::Time::TimeScale();
    const float step = eng::Time::FixedDeltaTime();
    // The finite tests must come before the ranges: NaN compares false with everything, so it
    // would slip through the limits below.
    if (!std::isfinite(scale) || scale < 0) return "the time scale is " + std::to_string(scale);
    if (!std::isfinite(step) || step <= 0) return "the physics step is " + std::to_string(step) + " s";
    if (!manager) return std::nullopt;
    // The session's clamp: never below 5 ms, never above the default step.
    constexpr float kMinStep = 0.005f;
    // The margin of 1e-6 forgives float rounding at the bounds: a step of 0.0049995 passes,
    // 0.00499 is reported.
    if (step < kMinStep - 1e-6f || step > GameModel::DefaultFixedTimeStamp + 1e-6f)
        return "the physics step is " + std::to_string(step) + " s, outside 0.005..0.02 s";
    // Normal speed stays allowed whatever the config says: with the default slack a configured
    // maximum of 0.5 gives a bound of 1.001, and 3 gives 3.001.
    const float maxScale = std::max(manager->Config().GameTimeScaleMax, 1.0f) + _limits.timeScaleSlack;
    if (scale > maxScale)
        return "the time scale is " + std::to_string(scale) + ", above its maximum " +
               std::to_string(maxScale);
    return std::nullopt;
}

std::optional<std::string> RunInvariants::CheckTransforms(eng::Engine& engine) const {
    for (const auto& root : engine.ActiveScene().Roots()) {
        if (root->IsDestroyed()) continue;
        if (auto broken = FirstBrokenTransform(root->Transform())) return broken;
    }
    return std::nullopt;
}

std::optional<std::string> RunInvariants::CheckPools() const {
    Pool* pool = Pool::Instance();
    if (!pool) return std::nullopt;
    int total = 0;
    for (const Pool::PoolSize& size : pool->Sizes()) {
        // The sum catches growth spread over many templates: with the default limits, eleven pools
        // of 390 each stay under 400 but hold 4290 together, more than 4000.
        total += size.live;
        if (size.live > _limits.maxPoolInstances)
            return "the pool of " + size.name + " holds " + std::to_string(size.live) + " instances (" +
                   std::to_string(size.idle) + " idle), more than " +
                   std::to_string(_limits.maxPoolInstances);
    }
    if (total > _limits.maxPooledInstances)
        return "the pools hold " + std::to_string(total) + " instances together, more than " +
               std::to_string(_limits.maxPooledInstances);
    return std::nullopt;
}

std::optional<std::string> RunInvariants::CheckProgress(const GameManager* manager, double now) {
    if (!manager) {
        // Without a session the clock itself is compared, not the time since a session was last
        // seen.
        if (now > _limits.maxStartUp) {
            std::ostringstream out;
            out << "no game session " << now << " s after start-up";
            return out.str();
        }
        return std::nullopt;
    }
    const GameStates state = manager->GameState().Value();
    // A session still in None at the first call does not count as a change, so its wait is
    // measured from the initial _stateSince of 0.
    if (state != _state) {
        _state = state;
        _stateSince = now;
    }
    // Timed apart from the state: a transition that stays pending across a state change keeps its
    // first time.
    if (manager->TransitionPending()) {
        if (_transitionSince < 0) _transitionSince = now;
    } else {
        _transitionSince = -1;
    }
    std::ostringstream out;
    if (_transitionSince >= 0 && now - _transitionSince > _limits.maxTransition) {
        out << "a transition out of " << GameStateName(state) << " has been pending for "
            << now - _transitionSince << " s";
        return out.str();
    }
    const bool starting = state == GameStates::None || state == GameStates::Init;
    if ((IsPassing(state) && now - _stateSince > _limits.maxPassingState) ||
        (starting && now - _stateSince > _limits.maxStartUp)) {
        out << "the session has stayed in " << GameStateName(state) << " for " << now - _stateSince << " s";
        return out.str();
    }
    return std::nullopt;
}

}  // namespace game
