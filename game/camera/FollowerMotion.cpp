/*
 * Moves a transform one step towards a goal, carrying the glide's speed in _velocity between
 * calls, and tells whether the session's state is in a list (false without a GameManager).
 */
#include "game/camera/FollowerMotion.h"

#include "engine/core/Time.h"
#include "game/core/GameManager.h"

namespace game {

void FollowerMotion::Step(eng::Transform& transform, const eng::Vector3& goal, float smoothTime) {
    if (smoothTime <= 0) {
        // Dropping the speed lets the next glide start from rest.
        Reset();
        transform.SetPosition(goal);
        return;
    }
    transform.SetPosition(eng::Vector3::SmoothDamp(transform.Position(), goal, _velocity, smoothTime,
                                                   eng::Time::UnscaledDeltaTime()));
}

bool FollowerMotion::CurrentStateIn(const std::vector<GameStates>& states) {
    const GameManager* manager = GameManager::Instance();
    if (!manager) return false;
    return std::find(states.begin(), states.end(), manager->GameState().Value()) != states.end();
}

}  // namespace game
