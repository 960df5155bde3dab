// The draw screen's word to the player after a stroke that did not send the
// soldier off: why, in a short line, for a moment of unscaled time.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"
#include "game/input/StrokeFeedback.h"
#include "tests/game/input/DrawFixture.h"

namespace game {
namespace {

using eng::Vector3;
using testing::DrawFixture;
using testing::FieldSetter;

constexpr const char* kNotAtSoldier = "Start your line on the soldier";
constexpr const char* kShort = "Keep going, all the way to the finish!";
constexpr const char* kBlocked = "He can't get there. Go around!";

class StrokeFeedbackTest : public DrawFixture {
protected:
    void SetUp() override {
        DrawFixture::SetUp();
        // Inactive while its fields are set, so it is created with them as a template instance is.
        eng::GameObject* holder = eng::GameObject::Create("Feedback");
        holder->SetActive(false);
        root = eng::GameObject::Create("Message", &holder->Transform());
        label = root->AddComponent<eng::Text>();
        feedback = holder->AddComponent<StrokeFeedback>();
        FieldSetter<eng::Ref<eng::GameObject>> setRoot("_root", eng::Ref<eng::GameObject>(root));
        FieldSetter<eng::Ref<eng::Text>> setLabel("_label", eng::Ref<eng::Text>(label));
        feedback->Reflect(setRoot);
        feedback->Reflect(setLabel);
        holder->SetActive(true);
    }
    bool Showing(const std::string& text) const {
        return root->ActiveSelf() && label->GetText() == text && feedback->Shown() == text;
    }

    eng::GameObject* root = nullptr;
    eng::Text* label = nullptr;
    StrokeFeedback* feedback = nullptr;
};

TEST_F(StrokeFeedbackTest, EachMissedStrokeSaysWhyAndAStrokeThatReachesSaysNothing) {
    struct Case {
        const char* name;
        std::function<void()> stroke;
        const char* shown;  ///< nullptr: nothing shown
    };
    const Case cases[] = {
        {"a tap far from the soldier",
         [this] {
             Begin({-3, 0, -3});
             End({-3, 0, -3});
         },
         kNotAtSoldier},
        {"released half-way",
         [this] {
             DragAlongToZ(-2);
             End({3, 0, -2});
         },
         kShort},
        {"released over the island no path reaches",
         [this] {
             DragAlongToZ(-3);
             End({3, 0, 11});
         },
         kBlocked},
        {"the release point itself reaches the finish",
         [this] {
             DragAlongToZ(1);
             End({3, 0, 4});
         },
         nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        c.stroke();
        if (c.shown) {
            EXPECT_TRUE(Showing(c.shown)) << "shown: '" << feedback->Shown() << "'";
        } else {
            EXPECT_EQ(manager->GameState().Value(), GameStates::Game);
            EXPECT_FALSE(root->ActiveSelf()) << "shown: '" << feedback->Shown() << "'";
        }
    }
}

TEST_F(StrokeFeedbackTest, TheLineGoesAfterAMomentOfUnscaledTimeOrWhenTheNextStrokeBegins) {
    manager->SetTimeScale(0);  // drawing freezes the game clock
    DragAlongToZ(-2);
    End({3, 0, -2});
    ASSERT_TRUE(Showing(kShort));
    Step(120);  // 2 s
    EXPECT_TRUE(Showing(kShort));
    Step(60);
    EXPECT_FALSE(root->ActiveSelf());
    EXPECT_EQ(feedback->Shown(), "");

    DragAlongToZ(-2);
    End({3, 0, -2});
    ASSERT_TRUE(Showing(kShort));
    Begin(StartPos());  // trying again
    EXPECT_FALSE(root->ActiveSelf());
}

TEST_F(StrokeFeedbackTest, AFingerOverGroundHeCannotReachIsToldAtOnce) {
    DragAlongToZ(-3);
    Drag({3, 0, 11});
    EXPECT_TRUE(Showing(kBlocked));
    // Coming back and trying again keeps the warning for its moment.
    Drag({3, 0, -2.5f});
    EXPECT_TRUE(Showing(kBlocked));
}

}  // namespace
}  // namespace game
