// A flat playfield built in code for the drawing and steering tests: a ground
// plate on layer Ground (x -7..7, z -13..7) with its navigation mesh, a wall
// across its left half at z = 0 (x -7..-1, carved out of the mesh), an island
// plate beyond a gap (z 8.5..13) that no path reaches, a top-down orthographic
// main camera over it all, and a session in Draw with the soldier at the
// chunk's start (3, 0, -10) and the finish at (3, 0, 5).
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/nav/NavMeshBuilder.h"
#include "engine/render/Camera.h"
#include "engine/services/RecordingHaptics.h"
#include "game/core/GameManager.h"
#include "game/core/GameManagerConfig.h"
#include "game/input/InputManager.h"
#include "game/input/SplineDrawInput.h"
#include "game/world/Chunk.h"
#include "tests/game/actors/BuildFromJson.h"

namespace game::testing {

class DrawFixture : public ::testing::Test {
protected:
    static constexpr float kStep = 1.0f;
    static eng::Vector3 StartPos() { return {3, 0, -10}; }
    static eng::Vector3 FinishPos() { return {3, 0, 5}; }

    void SetUp() override;
    void TearDown() override;

    /// Screen pixels over a world point.
    eng::Vector2 Screen(const eng::Vector3& world) const;
    /// A stroke's pointer events as the drawing surface delivers them.
    void Begin(const eng::Vector3& world) { draw->OnBeginDrag(Screen(world)); }
    void Drag(const eng::Vector3& world) { draw->OnDrag(Screen(world)); }
    void End(const eng::Vector3& world) { draw->OnEndDrag(Screen(world)); }
    /// Drags from the start along x = 3 to z in moves of `stride` metres (the stroke stays active).
    void DragAlongToZ(float z, float stride = 0.3f);
    std::vector<eng::Vector3> Chain() const { return draw->InputPointsPoints().Items(); }
    void Step(int frames, float dt = 1.0f / 60.0f) {
        for (int i = 0; i < frames; ++i)
            engine.StepFrame(dt);
    }
    Player* CurrentPlayer() const { return manager->CurrentPlayer().Value().Get(); }

    eng::Engine engine;
    /// The engine's database over the game's assets.
    eng::AssetDatabase& assets = *eng::AssetDatabase::Current();
    GameManagerConfig config;
    std::unique_ptr<eng::GameObject> playerTemplate;
    std::unique_ptr<eng::GameObject> cameraTemplate;
    eng::RecordingHaptics* haptics = nullptr;
    GameManager* manager = nullptr;
    SplineDrawInput* draw = nullptr;
    InputManager* input = nullptr;
    Chunk* chunk = nullptr;
    eng::Camera* camera = nullptr;
    std::vector<GameStates> states;

private:
    void RemovePrefs();
    std::filesystem::path _prefsPath;
    eng::SubscriptionGroup _subscriptions;
};

}  // namespace game::testing
