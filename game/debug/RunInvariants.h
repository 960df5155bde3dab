// What must hold after every frame of a run, whatever the hands did: one
// session with one state, at most one chunk and one soldier, the time scale and
// the physics step in their ranges, no position, rotation or scale that is not
// a number, pools that do not grow without bound, no transition or passing
// state that never ends, and no fade cover left over a screen that waits for
// the player. The monkey and replays check it every frame.
#pragma once

#include <optional>
#include <string>

#include "game/core/GameStates.h"

namespace eng {
class Engine;
class Transform;
}  // namespace eng

namespace game {

class GameManager;

class RunInvariants {
public:
    struct Limits {
        /// Instances one template's pool may hold, rented and idle together. [Limit: >= 1]
        int maxPoolInstances = 400;
        /// Instances all pools together may hold. [Limit: >= 1]
        int maxPooledInstances = 4000;
        /// Longest stay in a state that only passes (level and stage start and end). [Units: s, unscaled]
        double maxPassingState = 30;
        /// Longest pending fade-driven transition (start, continue, back to the menu). [Units: s, unscaled]
        double maxTransition = 15;
        /// Longest time the fade cover may hide a screen that waits for the player. [Units: s, unscaled]
        double maxCovered = 15;
        /// Longest wait, from start-up, for the session to reach its first state. [Units: s, unscaled]
        double maxStartUp = 60;
        /// Slack on the time scale's upper bound. [Limit: >= 0]
        float timeScaleSlack = 1e-3f;
    };

    RunInvariants() = default;
    explicit RunInvariants(const Limits& limits) : _limits(limits) {}

    /// Checks the engine's active scene after a frame. Returns the first broken invariant, described
    /// so that a reader knows what and where, or nothing.
    std::optional<std::string> Check(eng::Engine& engine);

private:
    std::optional<std::string> CheckSession(eng::Engine& engine, GameManager*& manager);
    std::optional<std::string> CheckTime(const GameManager* manager) const;
    std::optional<std::string> CheckTransforms(eng::Engine& engine) const;
    std::optional<std::string> CheckPools() const;
    std::optional<std::string> CheckProgress(const GameManager* manager, double now);
    std::optional<std::string> CheckCover(eng::Engine& engine, GameStates state, double now);

    Limits _limits;
    GameStates _state = GameStates::None;
    double _stateSince = 0;        ///< Unscaled time the current state was first seen.
    double _transitionSince = -1;  ///< Unscaled time a pending transition was first seen; < 0: none.
    double _coveredSince = -1;  ///< Unscaled time the cover was first seen over a waiting screen; < 0: not.
};

}  // namespace game
