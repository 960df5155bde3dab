/*
 * Checks the lines that show a stroke, an accepted path and their invalid or outdated
 * counterparts. The drawers come from the game's own template and are placed in the fixture's
 * session, so the tests never feed them directly: they drag on the drawing input or change the
 * game state, and then compare line positions, colours and lengths with the input's point lists.
 * Some effects are expected within the call itself, while the growth of the line and the pointer's
 * disappearance are checked after further frames.
 */
#include <gtest/gtest.h>

#include "engine/assets/Instantiate.h"
#include "engine/core/Log.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"
#include "game/input/InputDrawer.h"
#include "game/input/PathDrawer.h"
#include "game/input/SplineDrawPointer.h"
#include "game/input/WrongInputDrawer.h"
#include "game/input/WrongPathDrawer.h"
#include "tests/game/input/DrawFixture.h"

namespace game {
namespace {

using eng::Vector3;
using testing::DrawFixture;

// The game's own ground lines over the flat field.
class DrawersTest : public DrawFixture {
protected:
    void SetUp() override {
        DrawFixture::SetUp();
        // The capture has to exist before the template is loaded, or errors logged during loading
        // would be missed.
        eng::LogCapture log;
        eng::GameObject* drawersTemplate = assets.GetTemplate("templates/input/PathDrawers");
        ASSERT_NE(drawersTemplate, nullptr);
        ASSERT_EQ(log.Count(eng::LogLevel::Error), 0) << "the template reads cleanly";
        drawers = eng::Instantiate(*drawersTemplate, nullptr);
        ASSERT_NE(drawers, nullptr);
        stroke = drawers->GetComponentInChildren<InputDrawer>();
        path = drawers->GetComponentInChildren<PathDrawer>();
        wrongInput = drawers->GetComponentInChildren<WrongInputDrawer>();
        wrongPath = drawers->GetComponentInChildren<WrongPathDrawer>(true);
        pointer = drawers->GetComponentInChildren<SplineDrawPointer>();
        ASSERT_TRUE(stroke && path && wrongInput && wrongPath && pointer);
    }

    eng::GameObject* drawers = nullptr;
    InputDrawer* stroke = nullptr;
    PathDrawer* path = nullptr;
    WrongInputDrawer* wrongInput = nullptr;
    WrongPathDrawer* wrongPath = nullptr;
    SplineDrawPointer* pointer = nullptr;
};

TEST_F(DrawersTest, StrokeLineGrowsSmoothlyBehindTheChainAndTheTipFollows) {
    Begin(StartPos());
    EXPECT_EQ(stroke->CurLastSmoothPoint().Value(), draw->InputPointsPoints()[0])
        << "the tip jumps to the first point";
    Drag({3, 0, -4});
    // One move of 6 m is filled in with points 1 m apart: z = -10, -9 and so on to -4, seven with
    // both ends.
    ASSERT_EQ(draw->InputPointsPoints().Count(), 7);
    EXPECT_NEAR(stroke->TargetLength(), 6, 1e-3f);
    float previous = stroke->CurrentLength();
    const float dt = 1.0f / 60.0f;
    // At 100 m/s the line may gain at most 1.67 m in a frame, so 6 m needs at least four frames;
    // two seconds leave ample time to settle. The line must not shrink on the way, and the small
    // allowance absorbs float rounding.
    for (int i = 0; i < 120; ++i) {
        Step(1, dt);
        const float now = stroke->CurrentLength();
        EXPECT_LE(now - previous, 100 * dt + 1e-3f) << "at most 100 m/s";
        EXPECT_GE(now, previous);
        previous = now;
    }
    EXPECT_NEAR(stroke->CurrentLength(), 6, 1e-2f);
    const eng::LineRenderer* line = stroke->LineRenderer();
    ASSERT_EQ(line->PositionCount(), 7);
    EXPECT_NEAR(Vector3::Distance(stroke->CurLastSmoothPoint().Value(), draw->InputPointsPoints()[6]), 0,
                2e-2f);
    EXPECT_TRUE(pointer->Visible());

    // Letting go empties the line within the call, whereas the pointer is checked after one more
    // frame.
    End({3, 0, -4});
    EXPECT_EQ(line->PositionCount(), 0) << "a released stroke leaves no line";
    EXPECT_EQ(stroke->CurrentLength(), 0);
    Step(1);
    EXPECT_FALSE(pointer->Visible());
}

TEST_F(DrawersTest, InvalidSpotTurnsTheEndRedAndDrawsTheStretchToTheFinger) {
    Begin(StartPos());
    Drag({3, 0, -6});
    const eng::Color valid = stroke->LineRenderer()->EndColor();
    // This is the middle of the wall, where the navigation mesh has a hole. The valid colour was
    // read beforehand so that the return to it can be checked below.
    Drag({-4, 0, 0});
    ASSERT_TRUE(draw->IsInputInvalid().Value());
    EXPECT_NE(stroke->LineRenderer()->EndColor(), valid);
    EXPECT_FLOAT_EQ(stroke->LineRenderer()->EndColor().g, 0.1f);
    const eng::LineRenderer* segment = wrongInput->LineRenderer();
    ASSERT_EQ(segment->PositionCount(), 2);
    // The stretch runs from the last accepted point of the chain, at x = 3, to the finger at x =
    // -4; the finger's end gets a tolerance because its position has passed through screen pixels.
    EXPECT_EQ(segment->GetPosition(0).x, draw->InputPointsPoints()[draw->InputPointsPoints().Count() - 1].x);
    EXPECT_NEAR(segment->GetPosition(1).x, -4, 0.05f);
    // Half a metre beyond the last good spot is valid ground again, so the colour returns and the
    // red stretch vanishes without the stroke being restarted.
    Drag({3, 0, -5.5f});
    EXPECT_EQ(stroke->LineRenderer()->EndColor(), valid);
    EXPECT_EQ(segment->PositionCount(), 0);
}

TEST_F(DrawersTest, AcceptedPathShrinksAsTheSoldierWalksAndThePreviousPathShowsOnlyInDraw) {
    // Reaching the finish accepts the path during the drag itself, so no End is needed to get to
    // Game.
    DragAlongToZ(FinishPos().z);
    ASSERT_EQ(manager->GameState().Value(), GameStates::Game);
    const int total = draw->Points().Count();
    EXPECT_EQ(path->LineRenderer()->PositionCount(), total);
    EXPECT_NEAR(path->LineRenderer()->GetPosition(0).y - draw->Points()[0].y, 0.06f, 1e-5f)
        << "lifted off the ground";
    // Five seconds of walking. The path line must follow the shrinking point list, while the
    // previous path keeps the full count taken before the walk.
    for (int i = 0; i < 300; ++i)
        Step(1);
    EXPECT_LT(path->LineRenderer()->PositionCount(), total);
    EXPECT_EQ(path->LineRenderer()->PositionCount(), draw->Points().Count());
    EXPECT_EQ(wrongPath->LineRenderer()->PositionCount(), total);
    EXPECT_FALSE(wrongPath->LineRenderer()->Enabled());
    // The previous path is shown by the state change itself; no frame runs before the check.
    manager->SetGameState(GameStates::Draw);
    EXPECT_TRUE(wrongPath->LineRenderer()->Enabled());
}

TEST_F(DrawersTest, TextureIsPinnedToTheFarEndByItsLength) {
    Begin(StartPos());
    Drag({3, 0, -7});
    for (int i = 0; i < 60; ++i)
        Step(1);
    eng::LineRenderer* line = stroke->LineRenderer();
    ASSERT_GE(line->PositionCount(), 2);
    const eng::Vector2 offset = line->Material()->GetTextureOffset("_MainTex");
    // The offset cancels the line's length, about -3 for this 3 m stroke. It is compared with the
    // measured length, so the check does not depend on how far the smoothing has got.
    EXPECT_NEAR(offset.x, -line->Length(), 1e-4f);
    EXPECT_EQ(offset.y, 0);
    // The accepted path is anchored at its start instead.
    End({3, 0, -7});
    // The first stroke ended short of the finish, so the game is still in Draw and a second one
    // can be started.
    DragAlongToZ(FinishPos().z);
    Step(1);
    EXPECT_EQ(path->LineRenderer()->Material()->GetTextureOffset("_MainTex").x, 0);
}

}  // namespace
}  // namespace game
