// Health bars: the label and fill for each display type, one bar per actor, a
// bar hidden at the viewport's edge and behind the camera, a bar dropped when
// its actor goes back to the pool alive, and the stored setting hiding all.
#include <gtest/gtest.h>

#include "CharacterFixture.h"
#include "engine/assets/Instantiate.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/actors/healthbar/HealthBar.h"
#include "game/actors/healthbar/HealthBarController.h"
#include "game/core/GameModel.h"
#include "tests/support/SetField.h"

namespace game::testing {
namespace {

using eng::Vector3;

// Puts a camera, a canvas and the health bar template into the character scene, so that a test can
// add actors to the controller by hand and look at the bar each one gets. The GameModel made in
// SetUp is the one the stored-setting test reaches through GameModel::Instance().
class HealthBarTest : public CharacterFixture {
protected:
    void SetUp() override {
        CharacterFixture::SetUp();
        eng::GameObject::Create("GameModel")->AddComponent<GameModel>();
        eng::GameObject* cameraObject = eng::GameObject::Create("Main Camera");
        // The camera stands 6 up and 8 back and looks down by 30 degrees. An actor at (0, 0, 2) is
        // 6 below it and 10 ahead, about 31 degrees down, so it appears near the middle of the
        // view. The positions in the visibility tests depend on this pose.
        cameraObject->Transform().SetPosition({0, 6, -8});
        cameraObject->Transform().SetEulerAngles({30, 0, 0});
        camera = cameraObject->AddComponent<eng::Camera>();
        camera->SetMain(true);
        eng::GameObject* canvas = eng::GameObject::Create("Canvas");
        canvas->AddComponent<eng::RectTransform>();
        canvas->AddComponent<eng::Canvas>();
        eng::GameObject* bars =
            eng::Instantiate(*assets->GetTemplate("templates/ui/HealthBars"), &canvas->Transform());
        controller = bars->GetComponent<HealthBarController>();
        // A fatal failure in SetUp makes gtest skip the test body, so the tests can use the
        // controller without checking it.
        ASSERT_NE(controller, nullptr);
    }
    // Looks the child up by name, so the bar template must keep a child called Label with a Text
    // on it; the same goes for Slider below.
    static eng::Text* Label(HealthBar& bar) {
        return bar.GameObject().Find("Label")->GetComponent<eng::Text>();
    }
    static eng::Slider* Slider(HealthBar& bar) {
        return bar.GameObject().Find("Slider")->GetComponent<eng::Slider>();
    }

    eng::Camera* camera = nullptr;
    HealthBarController* controller = nullptr;
};

TEST_F(HealthBarTest, LabelAndFillFollowHealthByDisplayType) {
    Actor* actor = Spawn("templates/enemies/EnemyShooter");  // 20 health
    controller->OnActorAdded(actor);
    HealthBar* bar = controller->BarOf(actor);
    ASSERT_NE(bar, nullptr);
    // The fill is health over maximum, held to the slider's range: 3 of 12 gives 0.25, while 15 of
    // 10 would be 1.5 and reads 1. The label isn't held and still says 15.
    struct Case {
        HealthBarDisplayTypes type;
        int health, maximum;
        const char* label;  ///< nullptr: the label is off
        float fill;
    } cases[] = {{HealthBarDisplayTypes::BarWithFullHealth, 7, 10, "7/10", 0.7f},
                 {HealthBarDisplayTypes::BarWithHealth, 7, 10, "7", 0.7f},
                 {HealthBarDisplayTypes::OnlyBar, 3, 12, nullptr, 0.25f},
                 {HealthBarDisplayTypes::BarWithHealth, 0, 10, "0", 0.0f},
                 {HealthBarDisplayTypes::BarWithHealth, 15, 10, "15", 1.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.health);
        // One bar goes through all the cases, so Init must undo what the previous type left
        // behind: OnlyBar turns the label off, and the case after it needs the label on again.
        bar->Init(actor, c.type);
        bar->Draw(c.health, c.maximum);
        eng::Text* label = Label(*bar);
        if (c.label) {
            EXPECT_TRUE(label->Enabled());
            EXPECT_EQ(label->GetText(), c.label);
        } else {
            EXPECT_FALSE(label->Enabled());
        }
        EXPECT_FLOAT_EQ(Slider(*bar)->Value(), c.fill);
    }
    // No maximum and no health: nothing to draw, nothing divided.
    bar->Draw(0, 0);
    // The 1.0 comes from the last case, 15 of 10. Adding or reordering cases changes the value
    // expected here.
    EXPECT_FLOAT_EQ(Slider(*bar)->Value(), 1.0f) << "the last drawn value stays";

    // A hit redraws through the health stream: 20 - 5 = 15 of 20.
    bar->Init(actor, HealthBarDisplayTypes::BarWithFullHealth);
    actor->MakeDamage(5, actor->Transform().Position(), Vector3::Forward());
    // The last case left the type BarWithHealth, under which the same hit would read just "15";
    // the Init before the hit brings the maximum back into the label.
    EXPECT_EQ(Label(*bar)->GetText(), "15/20");
    EXPECT_FLOAT_EQ(Slider(*bar)->Value(), 0.75f);
}

TEST_F(HealthBarTest, OneBarPerActorShownOnlyInFrontOfTheCameraAndInsideTheView) {
    Actor* actor = Spawn("templates/enemies/EnemyRifleman");
    controller->OnActorAdded(actor);
    controller->OnActorAdded(actor);
    EXPECT_EQ(controller->BarCount(), 1) << "a double add keeps one bar";
    HealthBar* bar = controller->BarOf(actor);
    ASSERT_NE(bar, nullptr);
    struct Case {
        const char* where;
        Vector3 position;
        bool shown;
    } cases[] = {
        {"in view", {0, 0, 2}, true},
        {"behind the camera, where its mirror image would fall inside the view", {0, 10, -20}, false},
        {"far off to the side", {60, 0, 2}, false}};
    for (const Case& c : cases) {
        actor->Transform().SetPosition(c.position);
        // Called directly instead of stepping a frame, so the actor is still exactly where the
        // case put it when the bar is updated.
        controller->FollowActors();
        // ActiveSelf reads the bar's own switch. The stored-setting test reads ActiveInHierarchy
        // instead, which also turns false when a parent is switched off.
        EXPECT_EQ(bar->GameObject().ActiveSelf(), c.shown) << c.where;
    }
    // The mirrored point really lands inside the viewport: only the depth tells it apart.
    const Vector3 behind = camera->WorldToViewportPoint(Vector3(0, 10, -20) + Vector3(0, 2.3f, 0));
    // Seen from the camera the raised point is 6.3 up and 12 back. With the 30 degree tilt that
    // makes a depth of about -13.5 and an offset of -0.54 along the camera's up axis. Their ratio
    // is about 0.04, so the projection lands close to the centre although the point is behind.
    EXPECT_TRUE(behind.x > 0 && behind.x < 1 && behind.y > 0 && behind.y < 1);
    EXPECT_FALSE(HealthBarController::IsOnScreen(behind));
    // Height and depth are fine here and only x = 0 is on the border, so the bounds are exclusive.
    EXPECT_FALSE(HealthBarController::IsOnScreen({0, 0.5f, 5})) << "exactly at the edge";
}

TEST_F(HealthBarTest, AnActorReturnedAliveTakesItsBarWithIt) {
    Actor* actor = Spawn("templates/enemies/EnemyRifleman");
    controller->OnActorAdded(actor);
    // Kept from before the return, because afterwards BarOf no longer finds the bar and its state
    // could not be checked.
    HealthBar* bar = controller->BarOf(actor);
    ASSERT_NE(bar, nullptr);
    actor->ReturnToPool();
    EXPECT_EQ(controller->BarOf(actor), nullptr);
    // The bar is parked, not destroyed, which is why the old pointer can still be read here and
    // compared at the end.
    EXPECT_TRUE(bar->IsIdleInPool());
    EXPECT_EQ(bar->LinkedActor(), nullptr);
    Step();  // following a parked actor would show its bar somewhere
    EXPECT_EQ(controller->BarCount(), 0);

    Actor* again = Spawn("templates/enemies/EnemyRifleman");
    controller->OnActorAdded(again);
    EXPECT_EQ(controller->BarOf(again), bar) << "the bar is rented again for the new life";
}

TEST_F(HealthBarTest, TheStoredSettingHidesAndShowsEveryBarAtOnce) {
    Actor* a = Spawn("templates/enemies/EnemyRifleman", {-1, 0, 2});
    Actor* b = Spawn("templates/enemies/EnemyBrute", {1, 0, 2});
    controller->OnActorAdded(a);
    controller->OnActorAdded(b);
    // Lets the controller follow both actors once. They stand at x -1 and 1 in front of the
    // camera, so neither bar is hidden for being out of view and only the setting can hide them
    // later.
    Step();
    GameModel* model = GameModel::Instance();
    ASSERT_TRUE(controller->BarOf(a)->GameObject().ActiveInHierarchy());
    model->SetBoolParam(GameParams::HealthbarsEnabled, false);
    // No step runs between the change and this check: hiding has to work at once and not wait for
    // the next frame.
    EXPECT_FALSE(controller->BarOf(a)->GameObject().ActiveInHierarchy());
    EXPECT_FALSE(controller->BarOf(b)->GameObject().ActiveInHierarchy());
    EXPECT_EQ(controller->BarCount(), 2) << "hidden, not removed";
    model->SetBoolParam(GameParams::HealthbarsEnabled, true);
    Step();
    EXPECT_TRUE(controller->BarOf(a)->GameObject().ActiveInHierarchy());
    EXPECT_TRUE(controller->BarOf(b)->GameObject().ActiveInHierarchy());
}

TEST_F(HealthBarTest, AHiddenTypeGetsNoBar) {
    HealthBarControllerConfig config;
    config._healthBarConfigs = {{HealthBarTypes::Player, HealthBarDisplayTypes::OnlyBar},
                                {HealthBarTypes::Enemy, HealthBarDisplayTypes::Hide}};
    // Replaced before any actor is added, so that both actors are handled under the new pairs.
    eng::test::SetField(*controller, "_config", eng::AssetRef<HealthBarControllerConfig>("test", &config));
    Actor* enemy = Spawn("templates/enemies/EnemyRifleman");
    Actor* player = Spawn("templates/player/Player");
    controller->OnActorAdded(enemy);
    controller->OnActorAdded(player);
    EXPECT_EQ(controller->BarOf(enemy), nullptr);
    // The counterpart to the enemy: it shows that the replaced config is in use and that the
    // missing bar comes from Hide, not from a controller that gives out no bars.
    EXPECT_NE(controller->BarOf(player), nullptr);
}

}  // namespace
}  // namespace game::testing
