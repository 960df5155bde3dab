// The tutorial's gesture: a finger that traces the way from the soldier to the
// finish in the Draw state of a Tutorial level only, on unscaled time, and gives
// way to the player's own finger.
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "game/input/DrawGestureHint.h"
#include "tests/game/input/DrawFixture.h"

namespace game {
namespace {

using eng::Vector3;
using testing::DrawFixture;
using testing::FieldSetter;

class DrawGestureHintTest : public DrawFixture {
protected:
    void SetUp() override {
        DrawFixture::SetUp();
        manager->SetTimeScale(0);  // as in Draw: only unscaled time moves
        eng::GameObject* holder = eng::GameObject::Create("Hint");
        holder->SetActive(false);
        holder->AddComponent<eng::RectTransform>();
        finger = eng::GameObject::Create("Finger", &holder->Transform());
        eng::GameObject* dot = eng::GameObject::Create("Dot", &holder->Transform());
        hint = holder->AddComponent<DrawGestureHint>();
        FieldSetter<eng::Ref<eng::GameObject>> setFinger("_finger", eng::Ref<eng::GameObject>(finger));
        FieldSetter<eng::Ref<eng::GameObject>> setDot("_dot", eng::Ref<eng::GameObject>(dot));
        hint->Reflect(setFinger);
        hint->Reflect(setDot);
        holder->SetActive(true);
    }
    void MakeTutorial() {
        ChunkData data;
        data.GoalType = GoalTypes::Tutorial;
        data.StartPos = Vec3(StartPos());
        chunk->Construct(&data, nullptr, 0, nullptr);
    }
    int DotsShown() const {
        int shown = 0;
        for (int i = 0; i < hint->Transform().ChildCount(); ++i) {
            const eng::GameObject& child = hint->Transform().GetChild(i).GameObject();
            shown += child.Name() == "Dot" && child.ActiveSelf();
        }
        return shown;
    }

    eng::GameObject* finger = nullptr;
    DrawGestureHint* hint = nullptr;
};

TEST_F(DrawGestureHintTest, OnlyATutorialLevelShowsTheGesture) {
    Step(30);
    EXPECT_FALSE(hint->IsShowing()) << "a Kill level";
    EXPECT_FALSE(finger->ActiveSelf());
    MakeTutorial();
    Step(1);
    EXPECT_TRUE(hint->IsShowing());
    EXPECT_TRUE(finger->ActiveSelf());
    manager->SetGameState(GameStates::Game);
    Step(1);
    EXPECT_FALSE(hint->IsShowing()) << "outside Draw";
}

TEST_F(DrawGestureHintTest, TheFingerPressesOnTheSoldierTracesToTheFinishAndStartsAgain) {
    MakeTutorial();
    Step(1);
    ASSERT_TRUE(hint->IsShowing());
    const auto& route = hint->Route();
    ASSERT_GE(route.size(), 2u);
    EXPECT_LT(Vector3::Distance(route.front(), StartPos()), 0.5f);
    EXPECT_LT(Vector3::Distance(route.back(), FinishPos()), 0.5f);

    EXPECT_EQ(hint->Progress(), 0.f) << "pressing on the soldier";
    EXPECT_EQ(DotsShown(), 0);
    Step(20 + 66);  // the press (0.35 s) and half the trace (2.2 s), the game clock frozen
    EXPECT_NEAR(hint->Progress(), 0.5f, 0.05f);
    const int halfway = DotsShown();
    EXPECT_GT(halfway, 0);
    Step(70);
    EXPECT_EQ(hint->Progress(), 1.f) << "resting on the finish";
    EXPECT_GT(DotsShown(), halfway);
    Step(40);  // the rest on the finish (0.6 s) is over: the next cycle presses again
    EXPECT_LT(hint->Progress(), 0.2f);
}

TEST_F(DrawGestureHintTest, ThePlayersFingerTakesOverAndAMissBringsTheGestureBack) {
    MakeTutorial();
    Step(1);
    ASSERT_TRUE(hint->IsShowing());
    DragAlongToZ(-4);
    Step(1);
    EXPECT_FALSE(hint->IsShowing());
    EXPECT_EQ(DotsShown(), 0);
    End({3, 0, -4});
    Step(1);
    EXPECT_TRUE(hint->IsShowing());
    EXPECT_EQ(hint->Progress(), 0.f) << "it starts over from the soldier";
}

}  // namespace
}  // namespace game
