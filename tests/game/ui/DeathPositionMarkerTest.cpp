// The death marker: after the soldier dies it stands where he fell during the
// next drawing phase, hides once play resumes, and a won stage removes it.
#include <gtest/gtest.h>

#include "UiSceneFixture.h"
#include "engine/core/Transform.h"
#include "game/actors/ragdoll/DeathPositionMarker.h"
#include "game/world/Chunk.h"

namespace game::testing {
namespace {

using eng::Vector3;

// Takes a death marker through a lost and then a won stage. SetUp builds a session and gives the
// marker a child object as its root; the test then moves the session from state to state and reads
// the child's active flag and position.
class DeathPositionMarkerTest : public UiSceneTest {
protected:
    void SetUp() override {
        UiSceneTest::SetUp();
        BuildSession();
        eng::GameObject* object = eng::GameObject::Create("DeathMarker");
        // A child, so that hiding it leaves the object that carries the marker component active.
        eng::GameObject* root = eng::GameObject::Create("Marker", &object->Transform());
        marker = object->AddComponent<DeathPositionMarker>();
        SetField(*marker, "_markerRoot", eng::Ref<eng::GameObject>(root));
    }
    bool Shown() const { return marker->MarkerRoot()->ActiveSelf(); }

    DeathPositionMarker* marker = nullptr;
};

TEST_F(DeathPositionMarkerTest, ShownInTheNextDrawWhereTheSoldierFellUntilAStageIsWon) {
    ASSERT_TRUE(PlayToDraw());
    EXPECT_FALSE(Shown()) << "no death yet";
    manager->OnDrawComplete();
    ASSERT_EQ(manager->GameState().Value(), GameStates::Game);
    eng::Ref<Chunk> chunk = manager->CurrentChunk().Value();
    const Vector3 origin = chunk ? chunk->Transform().Position() : Vector3::Zero();
    // The death is placed relative to the current chunk, because the next try may use a chunk
    // elsewhere. With chunks at z 40 and then z 0, a death at (2, 0, 45) must be marked at (2, 0,
    // 5).
    manager->OnPlayerDeath(origin + Vector3(2, 0, 5));
    EXPECT_FALSE(Shown()) << "hidden while the stage ends";
    ASSERT_TRUE(RunUntil(GameStates::LevelResult));
    manager->ContinuePlay();
    ASSERT_TRUE(RunUntil(GameStates::Draw));
    ASSERT_TRUE(Shown()) << "the next drawing phase shows where he fell";
    chunk = manager->CurrentChunk().Value();
    const Vector3 now = chunk ? chunk->Transform().Position() : Vector3::Zero();
    EXPECT_NEAR((marker->MarkerRoot()->Transform().Position() - (now + Vector3(2, 0, 5))).Magnitude(), 0,
                1e-4);

    // The second round starts with the marker showing, so its absence at the end is due to the
    // win.
    manager->OnDrawComplete();
    EXPECT_FALSE(Shown()) << "hidden in play";
    manager->CompleteStage(true);
    ASSERT_TRUE(RunUntil(GameStates::LevelResult));
    manager->ContinuePlay();
    ASSERT_TRUE(RunUntil(GameStates::Draw));
    EXPECT_FALSE(Shown()) << "a won stage clears the death";
}

}  // namespace
}  // namespace game::testing
