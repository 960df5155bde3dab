// The layer collision table of the configuration: ragdolls lie on the ground and
// against walls but never block the soldier or the enemies still walking; a
// pair naming an unknown layer is reported and skipped.
#include <gtest/gtest.h>

#include "CharacterFixture.h"
#include "engine/core/Log.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsLayers.h"
#include "game/core/GameLayers.h"
#include "game/core/LayerCollisionTable.h"

namespace game::testing {
namespace {

using eng::PhysicsLayers;

TEST_F(CharacterFixture, RagdollsCollideWithTheWorldButNotWithTheLiving) {
    struct Case {
        int other;
        bool collides;
    } cases[] = {{GameLayers::Player, false}, {GameLayers::Enemy, false},
                 {GameLayers::Ground, true},  {GameLayers::Obstacle, true},
                 {PhysicsLayers::Default, true}, {GameLayers::Ragdoll, true}};
    for (const Case& c : cases)
        EXPECT_EQ(eng::Physics::GetLayerCollision(GameLayers::Ragdoll, c.other), c.collides) << c.other;
    EXPECT_TRUE(eng::Physics::GetLayerCollision(GameLayers::Player, GameLayers::Enemy));
}

TEST_F(CharacterFixture, APairWithAnUnknownLayerIsReportedAndSkipped) {
    LayerCollisionConfig config;
    config._ignoredPairs = {{"Ragdoll", "Nowhere"}, {"Player", "Obstacle"}};
    eng::LogCapture log;
    auto* table = eng::GameObject::Create("Table")->AddComponent<LayerCollisionTable>();
    EXPECT_EQ(table->Apply(config), 1);
    EXPECT_EQ(log.Count(eng::LogLevel::Warning, "Nowhere"), 1);
    EXPECT_FALSE(eng::Physics::GetLayerCollision(GameLayers::Player, GameLayers::Obstacle));
}

}  // namespace
}  // namespace game::testing
