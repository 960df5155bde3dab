/*
 * Trims the drawn path when a carried soldier is set down, so he continues from the nearest
 * remaining point.
 */
#include "game/world/carriers/RidePath.h"

#include "engine/core/Transform.h"
#include "game/actors/Player.h"
#include "game/core/GameManager.h"
#include "game/input/SplineDrawInput.h"

namespace game {

void DropPointsBehind(eng::ObservableList<eng::Vector3>& points, const eng::Vector3& position) {
    int nearest = 0;
    float best = 0;
    for (int i = 0; i < points.Count(); ++i) {
        // Squared distances suffice for comparing. A tie keeps the earlier point: with points at
        // 0, 2, 4 and the rider at 3, only 0 is dropped.
        const float distance = (points[i] - position).SqrMagnitude();
        if (i == 0 || distance < best) {
            best = distance;
            nearest = i;
        }
    }
    for (int i = 0; i < nearest; ++i)
        points.RemoveAt(0);
}

void ResumePathAfterRide(const Actor& rider) {
    GameManager* manager = GameManager::Instance();
    if (!manager || manager->CurrentPlayer().Value().Get() != &rider) return;
    if (SplineDrawInput* draw = SplineDrawInput::Find())
        DropPointsBehind(draw->Points(), rider.Transform().Position());
}

}  // namespace game
