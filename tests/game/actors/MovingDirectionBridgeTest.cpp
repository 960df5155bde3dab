// The moving-direction bridge turns the owner's walk into MoveX / MoveY against
// its facing: ahead is (0, 1), right (1, 0), back (0, -1); after stopping both
// fade to zero over about the release time.
#include <gtest/gtest.h>

#include "CharacterFixture.h"
#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "game/actors/bridges/ActorMovingDirectionToAnimator.h"
#include "game/actors/visual/ActorVisualBase.h"
#include "game/actors/visual/ActorVisualControllerBase.h"

namespace game::testing {
namespace {

using eng::Vector3;

// Moves an actor by hand and reads the blend values back from its visual's animator. The bridge
// itself is only checked for being there; the tests judge it by MoveX, MoveY and Moving.
class MovingDirectionBridgeTest : public CharacterFixture {
protected:
    void SetUp() override {
        CharacterFixture::SetUp();
        actor = Spawn("templates/enemies/EnemyRifleman");
        ASSERT_NE(actor, nullptr);
        visual = actor->VisualController()->Visual().Value().Get();
        bridge = visual->GameObject().GetComponent<ActorMovingDirectionToAnimator>();
        ASSERT_NE(bridge, nullptr);
        // The actor has to be in the Moving state before a test walks it. This first step passes
        // without any displacement.
        actor->SetMovingState(MovingStates::Moving);
        Step();
    }
    // Shifts the actor before each frame, so every frame sees a displacement of exactly one step
    // in world space, whatever the facing.
    void Walk(const Vector3& step, int frames) {
        for (int i = 0; i < frames; ++i) {
            actor->Transform().SetPosition(actor->Transform().Position() + step);
            Step();
        }
    }
    float MoveX() const { return visual->Animator()->GetFloat("MoveX"); }
    float MoveY() const { return visual->Animator()->GetFloat("MoveY"); }

    Actor* actor = nullptr;
    ActorVisualBase* visual = nullptr;
    ActorMovingDirectionToAnimator* bridge = nullptr;
};

TEST_F(MovingDirectionBridgeTest, WalkingAheadRightAndBackAgainstTheFacing) {
    struct Case {
        const char* name;
        Vector3 facing;
        Vector3 step;
        // For the diagonal, cos 45 is 0.7071, and 0.7071 of 90 degrees is 63.64 degrees from the
        // side. Its cosine 0.4440 is x and its sine 0.8960 is y, so the result is not the even
        // 0.7071 each of a plain normalized direction.
        float x, y;
    } cases[] = {{"ahead", Vector3::Forward(), {0, 0, 0.05f}, 0, 1},
                 {"right", Vector3::Forward(), {0.05f, 0, 0}, 1, 0},
                 {"left", Vector3::Forward(), {-0.05f, 0, 0}, -1, 0},
                 {"back", Vector3::Forward(), {0, 0, -0.05f}, 0, -1},
                 {"ahead while facing right", Vector3::Right(), {0.05f, 0, 0}, 0, 1},
                 // 45 degrees off: the blend turns from the side by cos 45 of the right angle.
                 {"diagonal ahead-right", Vector3::Forward(), {0.05f, 0, 0.05f}, 0.4440f, 0.8960f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        actor->Transform().SetRotation(eng::Quaternion::LookRotation(c.facing));
        // The blend carries over from the case before, so three frames must be enough to replace
        // it, even when turning from left to back.
        Walk(c.step, 3);
        EXPECT_NEAR(MoveX(), c.x, 1e-3);
        EXPECT_NEAR(MoveY(), c.y, 1e-3);
        EXPECT_TRUE(visual->Animator()->GetBool("Moving"));
    }
}

TEST_F(MovingDirectionBridgeTest, StoppingFadesTheBlendToZeroOverTheReleaseTime) {
    Walk({0, 0, 0.05f}, 3);
    ASSERT_NEAR(MoveY(), 1, 1e-3);
    actor->SetMovingState(MovingStates::Idle);  // no displacement from now on
    float previous = MoveY();
    float at04 = 0;
    for (int frame = 1; frame <= 100; ++frame) {
        // At 0.02 seconds a frame, frame 20 is 0.4 seconds after stopping and frame 100 is two
        // seconds.
        Step(1, 0.02f);
        // The value may stay level but must not rise again; the small margin only absorbs float
        // rounding.
        EXPECT_LE(MoveY(), previous + 1e-6f) << "frame " << frame;
        previous = MoveY();
        if (frame == 20) at04 = MoveY();
    }
    EXPECT_FALSE(visual->Animator()->GetBool("Moving"));
    EXPECT_GT(at04, 0.1f) << "a fade, not a snap";
    EXPECT_LT(at04, 0.6f) << "most of the way down after the release time";
    EXPECT_LT(previous, 0.01f) << "gone after two seconds";
    EXPECT_NEAR(MoveX(), 0, 1e-3);
}

}  // namespace
}  // namespace game::testing
