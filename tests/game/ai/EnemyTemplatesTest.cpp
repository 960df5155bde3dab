// Every enemy of the shipped catalogue builds without an error, carries a
// state machine with its states and a weapon controller, and comes back from
// the pool for a second life.
#include <gtest/gtest.h>

#include "AiFixture.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/core/Log.h"
#include "game/ai/ActorAI.h"
#include "game/combat/controllers/WeaponController.h"

namespace game::test {
namespace {

class EnemyTemplatesTest : public AiTest {};

TEST_F(EnemyTemplatesTest, EveryCatalogueEnemyBuildsWithItsMachineAndLivesTwice) {
    eng::LogCapture log;
    auto* shipped = assets->Get<LevelObjectsConfig>("configs/LevelObjectsConfig");
    ASSERT_NE(shipped, nullptr);
    ASSERT_GE(shipped->Enemies().size(), 6u);
    EnterGame();
    for (const EnemyConfigItem& item : shipped->Enemies()) {
        SCOPED_TRACE(item.Name);
        eng::GameObject* enemyTemplate = shipped->GetEnemyByName(item.Name);
        ASSERT_NE(enemyTemplate, nullptr);
        EnemyBase* first = &Rent(*enemyTemplate, {0, 0, 4});
        const auto* ai = first->GameObject().GetComponent<ActorAI>();
        ASSERT_NE(ai, nullptr);
        EXPECT_FALSE(ai->States().empty());
        EXPECT_NE(first->GameObject().GetComponentInChildren<WeaponController>(true), nullptr);
        Step(30);
        first->ReturnToPool();
        EnemyBase* second = &Rent(*enemyTemplate, {2, 0, 4});
        EXPECT_EQ(second, first);
        EXPECT_FALSE(second->IsDead());
        second->ReturnToPool();
    }
    EXPECT_EQ(log.Count(eng::LogLevel::Error), 0);
}

}  // namespace
}  // namespace game::test
