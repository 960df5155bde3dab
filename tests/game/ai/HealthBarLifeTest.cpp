// An enemy shows one health bar per life in play: rented, it gets one; dead or
// returned to the pool alive, it has none; rented again, one again.
#include <gtest/gtest.h>

#include "AiFixture.h"
#include "engine/assets/Instantiate.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/actors/healthbar/HealthBarController.h"
#include "game/ui/UIManager.h"

namespace game::test {
namespace {

// Puts together what a health bar needs to appear: a main camera, a canvas with the shipped bar
// template below it, and a UIManager. The test then drives one pooled enemy through its lives and
// asks the controller how many bars it holds.
class HealthBarLifeTest : public AiTest {
protected:
    void SetUp() override {
        AiTest::SetUp();
        eng::GameObject* cameraObject = eng::GameObject::Create("Main Camera");
        cameraObject->Transform().SetPosition({0, 12, -8});
        cameraObject->Transform().SetEulerAngles({55, 0, 0});
        cameraObject->AddComponent<eng::Camera>()->SetMain(true);
        eng::GameObject* canvas = eng::GameObject::Create("Canvas");
        canvas->AddComponent<eng::RectTransform>();
        canvas->AddComponent<eng::Canvas>();
        // The bars are already below the canvas when UIManager is added to it.
        eng::GameObject* bars =
            eng::Instantiate(*assets->GetTemplate("templates/ui/HealthBars"), &canvas->Transform());
        controller = bars->GetComponent<HealthBarController>();
        canvas->AddComponent<UIManager>();
        // The enemy gets no states of its own, so nothing but renting, killing and returning it
        // affects the count.
        enemyTemplate = &Template(EnemyWith("Barred", {}));
        EnterGame();
    }

    HealthBarController* controller = nullptr;
    eng::GameObject* enemyTemplate = nullptr;
};

TEST_F(HealthBarLifeTest, OneBarPerLifeGoneAtDeathAndAtAReturnAlive) {
    ASSERT_NE(controller, nullptr);
    EnemyBase* enemy = &Rent(*enemyTemplate, {0, 0, 3});
    EXPECT_EQ(controller->BarCount(), 1);
    EXPECT_NE(controller->BarOf(enemy), nullptr);
    enemy->ReturnToPool();  // alive: a chunk's clean-up
    EXPECT_EQ(controller->BarCount(), 0);
    for (int life = 0; life < 3; ++life) {
        SCOPED_TRACE(life);
        EnemyBase* again = &Rent(*enemyTemplate, {1, 0, 3});
        // The same object must come back, so that a bar left over from an earlier life of this
        // very enemy would show in the count.
        ASSERT_EQ(again, enemy);
        EXPECT_EQ(controller->BarCount(), 1);
        again->Kill();
        EXPECT_EQ(controller->BarCount(), 0);
        // The bar went at death, so this return finds none to remove and the count has to stay at
        // 0.
        again->ReturnToPool();
        EXPECT_EQ(controller->BarCount(), 0);
    }
}

}  // namespace
}  // namespace game::test
