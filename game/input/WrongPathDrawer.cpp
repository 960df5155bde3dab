/*
 * Redraws the stored path when the chunk, the game state or the number of stored points changes.
 * The points stay relative to the chunk, and the cached chunk position turns them into world
 * positions on each redraw.
 */
#include "game/input/WrongPathDrawer.h"

#include "engine/core/Transform.h"
#include "engine/render/LineRenderer.h"
#include "game/core/GameManager.h"
#include "game/input/SplineDrawInput.h"
#include "game/world/Chunk.h"

namespace game {

void WrongPathDrawer::OnCreate() {
    SplineDrawerBase::OnCreate();
    if (GameManager* manager = GameManager::Instance()) {
        manager->CurrentChunk()
            .Subscribe([this](const eng::Ref<Chunk>& chunk) {
                _chunkPos = chunk ? chunk->Transform().Position() : eng::Vector3::Zero();
                Redraw();
            })
            .AddTo(_compositeDisposable);
        manager->GameState()
            .Subscribe([this](const GameStates& state) {
                // Only the renderer is switched by state; the points are set in every state, so
                // the line is ready when Draw begins.
                if (eng::LineRenderer* line = LineRenderer()) line->SetEnabled(state == GameStates::Draw);
                Redraw();
            })
            .AddTo(_compositeDisposable);
    }
    if (SplineDrawInput* input = DrawInput()) {
        input->PrevWrongPoints()
            .ObserveCountChanged([this](int) { Redraw(); }, true)
            .AddTo(_compositeDisposable);
    }
}

void WrongPathDrawer::Redraw() {
    SplineDrawInput* input = DrawInput();
    if (!input) return;
    std::vector<eng::Vector3> points;
    points.reserve(static_cast<size_t>(input->PrevWrongPoints().Count()));
    // A stored point (1, 0, 2) with the chunk at (0, 0, 50) is drawn at (1, 0, 52), before the
    // base adds its height offset.
    for (const eng::Vector3& p : input->PrevWrongPoints())
        points.push_back(p + _chunkPos);
    SetGroundPositions(points);
}

}  // namespace game
