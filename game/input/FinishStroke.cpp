/*
 * Turns the way from the soldier to the finish into screen points for a scripted finger.
 * FromSoldier gets the corners from the navigation mesh, and Through cuts the pieces between them
 * into short steps and projects each one through the game camera. Neither keeps any state, so a
 * stroke fits only the camera and positions of the moment it was made.
 */
#include "game/input/FinishStroke.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Failure.h"
#include "engine/core/Transform.h"
#include "engine/nav/NavMesh.h"
#include "engine/render/Camera.h"
#include "game/actors/Player.h"
#include "game/camera/CameraController.h"
#include "game/core/GameManager.h"
#include "game/world/Chunk.h"
#include "game/world/FinishPoint.h"

namespace game {

FinishStroke::Stroke FinishStroke::FromSoldier(const GameManager& manager, float spacing) {
    const Player* player = manager.CurrentPlayer().Value().Get();
    const Chunk* chunk = manager.CurrentChunk().Value().Get();
    const FinishPoint* finish = chunk ? chunk->GetFinishPoint() : nullptr;
    if (!player || !finish) return {};
    eng::NavMeshPath path;
    const eng::Vector3 target = finish->Transform().Position();
    if (!eng::NavMesh::CalculatePath(player->Transform().Position(), target, eng::NavMesh::AllAreas, path) ||
        path.corners.empty()) {
        eng::Warn("FinishStroke", "no navigation mesh around the soldier or the finish",
                  "no stroke this time");
        return {};
    }
    if (path.status != eng::NavMeshPathStatus::Complete) {
        // As a player would, the finger goes as far as the ground goes and then straight on at the finish.
        eng::Warn("FinishStroke", "no complete path on the navigation mesh from the soldier to the finish",
                  "the stroke goes as far as it can and on towards the finish");
        // The added target also counts in the returned number of corners.
        path.corners.push_back(target);
    }
    return {Through(path.corners, spacing), path.corners.size()};
}

// All or nothing: one point that cannot be projected empties the whole stroke, so a caller never
// gets half a path.
std::vector<eng::Vector2> FinishStroke::Through(const std::vector<eng::Vector3>& corners, float spacing) {
    std::vector<eng::Vector2> stroke;
    CameraController* controller = CameraController::Instance();
    const eng::Camera* camera = controller ? controller->GetCamera() : nullptr;
    if (!camera || corners.empty() || !(spacing > 0)) return stroke;
    auto add = [&](const eng::Vector3& world) {
        const eng::Vector3 screen = camera->WorldToScreenPoint(world);
        // At or behind the camera plane the projected x and y mean nothing.
        if (screen.z <= 0) return false;
        stroke.emplace_back(screen.x, screen.y);
        return true;
    };
    if (!add(corners.front())) return {};
    for (size_t i = 1; i < corners.size(); ++i) {
        const eng::Vector3 from = corners[i - 1];
        const eng::Vector3 to = corners[i];
        const float length = eng::Vector3::Distance(from, to);
        // Rounds up so that no step is longer than spacing: 2.5 m at a spacing of 1 makes 3 steps
        // of about 0.83 m. At least one step keeps the division valid when two corners coincide.
        const int pieces = std::max(1, static_cast<int>(std::ceil(length / spacing)));
        // Starts at 1 because the piece's first corner is already in the stroke; the last k gives
        // a fraction of exactly 1, so every corner is hit.
        for (int k = 1; k <= pieces; ++k) {
            if (!add(eng::Vector3::Lerp(from, to, static_cast<float>(k) / static_cast<float>(pieces))))
                return {};
        }
    }
    return stroke;
}

}  // namespace game
