// The shared scene of the navigation tests: a 20 x 20 ground box on layer
// "Ground" (top at y = 0), a wall across it at z = 0 with a 2 m gap at
// x = 3..5, and a walled-in island around (-6, 6). Walls are physics box
// colliders on "Obstacle" with a carving NavMeshObstacle of the same size.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshBuilder.h"
#include "engine/nav/NavMeshObstacle.h"
#include "engine/nav/NavTypes.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsLayers.h"
#include "tests/engine/physics/TestLayers.h"

namespace eng::test {

inline constexpr float kGapMinX = 3.0f;
inline constexpr float kGapMaxX = 5.0f;
inline constexpr float kWallHalfThickness = 0.2f;
inline const Vector3 kSouth{0.0f, 0.0f, -5.0f};
inline const Vector3 kNorth{0.0f, 0.0f, 5.0f};
inline const Vector3 kIsland{-6.0f, 0.0f, 6.0f};

class NavFixture : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterNavTypes();
        TestLayers::Install();
        engine = std::make_unique<Engine>();
        ground = GameObject::Create("Ground");
        ground->SetLayer(test::TestLayers::Ground);
        ground->Transform().SetPosition({0.0f, -0.5f, 0.0f});
        ground->AddComponent<BoxCollider>()->SetSize({20.0f, 1.0f, 20.0f});

        // The wall pieces overhang the ground so that moving them along x
        // never opens a way round their ends.
        wallWest = AddWall("WallWest", {-5.5f, 1.0f, 0.0f}, {17.0f, 2.0f, 0.4f});
        wallEast = AddWall("WallEast", {8.5f, 1.0f, 0.0f}, {7.0f, 2.0f, 0.4f});
        AddWall("IslandS", {-6.0f, 1.0f, 3.8f}, {4.4f, 2.0f, 0.4f});
        AddWall("IslandN", {-6.0f, 1.0f, 8.2f}, {4.4f, 2.0f, 0.4f});
        AddWall("IslandW", {-8.2f, 1.0f, 6.0f}, {0.4f, 2.0f, 4.4f});
        AddWall("IslandE", {-3.8f, 1.0f, 6.0f}, {0.4f, 2.0f, 4.4f});

        builder = GameObject::Create("NavMesh")->AddComponent<NavMeshBuilder>();
        builder->SetSize({24.0f, 10.0f, 24.0f});
        builder->SetWalkableLayers(LayerMask::FromLayer(TestLayers::Ground));
        builder->BuildNow();
        ASSERT_NE(NavMesh::Current(), nullptr);
    }

    void TearDown() override { engine.reset(); }

    GameObject* AddWall(const std::string& name, Vector3 center, Vector3 size) {
        GameObject* wall = GameObject::Create(name);
        wall->SetLayer(test::TestLayers::Obstacle);
        wall->Transform().SetPosition(center);
        wall->AddComponent<BoxCollider>()->SetSize(size);
        wall->AddComponent<NavMeshObstacle>()->SetSize(size);
        return wall;
    }

    NavMeshAgent* AddAgent(Vector3 at, float stoppingDistance = 0.3f) {
        GameObject* object = GameObject::Create("Agent");
        object->Transform().SetPosition(at);
        NavMeshAgent* agent = object->AddComponent<NavMeshAgent>();
        agent->SetStoppingDistance(stoppingDistance);
        return agent;
    }

    /// Steps frames of 0.02 s until done() or the time runs out; true when done.
    template <class Done>
    bool StepUntil(float seconds, Done done) {
        for (int i = 0; i < static_cast<int>(seconds / 0.02f); ++i) {
            engine->StepFrame(0.02f);
            if (done()) return true;
        }
        return false;
    }

    std::unique_ptr<Engine> engine;
    GameObject* ground = nullptr;
    GameObject* wallWest = nullptr;
    GameObject* wallEast = nullptr;
    NavMeshBuilder* builder = nullptr;
};

}  // namespace eng::test
