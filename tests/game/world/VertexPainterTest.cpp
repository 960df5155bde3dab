// Hit marks: each character paints its own copy of a shared mesh (made at its first mark), a vertex
// painted twice counts once, a painter with nothing to paint reports 0, and the
// player's counter shows the unpainted share.
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/geometry/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderTypes.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTypes.h"
#include "game/GameTypes.h"
#include "game/actors/Actor.h"
#include "game/world/PlayerPaintPercentCounter.h"
#include "game/world/VertexPainter.h"
#include "tests/support/SetField.h"

namespace game {
namespace {

using eng::Vector3;

// Works on meshes built from descriptions, with no asset database set up.
class VertexPainterTest : public ::testing::Test {
protected:
    // Runs before each test, so these registrations repeat within one process.
    void SetUp() override {
        eng::RegisterRenderTypes();
        eng::RegisterUiTypes();
        RegisterGameTypes();
    }
    // Runs before the fixture's members are destroyed, so the objects go while the engine is still
    // alive.
    void TearDown() override { engine.ActiveScene().DestroyAll(); }

    /// A unit box (24 vertices: 4 per face) at x with a painter of radius 0.8.
    VertexPainter* Character(float x) {
        eng::GameObject* object = eng::GameObject::Create("Character");
        object->Transform().SetPosition({x, 0, 0});
        // The filter gets its mesh before the painter is added, so the painter finds something to
        // paint.
        object->AddComponent<eng::MeshFilter>()->SetDescription(BoxDescription());
        object->AddComponent<eng::MeshRenderer>();
        auto* painter = object->AddComponent<VertexPainter>();
        // 0.8 lies between the two distances a mark at the centre of a face meets, 0.71 and 1.22,
        // so such a mark takes half of the box.
        eng::test::SetField(*painter, "_radius", 0.8f);
        return painter;
    }
    // Every call gives an equal description, and filters with equal descriptions are expected to
    // share one mesh.
    static eng::MeshDescription BoxDescription() {
        eng::MeshDescription d;
        d.shape = "box";
        return d;
    }

    eng::Engine engine;
};

TEST_F(VertexPainterTest, ASharedMeshIsPaintedPerCharacterAndNeverCountedTwice) {
    // Five units apart, far beyond the radius of 0.8, so a mark on one box cannot reach the other.
    VertexPainter* first = Character(0);
    VertexPainter* second = Character(5);
    EXPECT_EQ(first->VertexCount(), 24);
    EXPECT_EQ(first->GetPaintPercent(), 0.0f) << "a fresh painter";

    // Centred on the +x face: the 12 vertices with x = +0.5 are 0.71 away, the others 1.22.
    first->PaintAt({0.5f, 0, 0});
    // 12 of 24 vertices.
    EXPECT_FLOAT_EQ(first->GetPaintPercent(), 0.5f);
    first->PaintAt({0.5f, 0, 0});
    EXPECT_FLOAT_EQ(first->GetPaintPercent(), 0.5f) << "painted vertices are not counted again";
    // Moved by 0.1, the mark still takes the same 12: the farthest corner of the +x face is
    // sqrt(0.25 + 0.25 + 0.16), about 0.81, away at most, and those corners are painted already,
    // while the opposite side stays beyond 1.
    first->PaintAt({0.5f, 0, 0.1f});
    EXPECT_FLOAT_EQ(first->GetPaintPercent(), 0.5f);

    EXPECT_EQ(second->GetPaintPercent(), 0.0f) << "the other character's copy is untouched";
    // A filter made after the marks reads the shared mesh itself. Red in it would mean that a
    // painter wrote to the original instead of its copy.
    eng::GameObject* fresh = eng::GameObject::Create("Fresh");
    auto* filter = fresh->AddComponent<eng::MeshFilter>();
    filter->SetDescription(BoxDescription());
    for (const eng::Color& c : filter->SharedMesh()->Colors())
        EXPECT_EQ(c, eng::Color::White()) << "the shared mesh carries no marks";

    first->Clear();
    EXPECT_EQ(first->GetPaintPercent(), 0.0f);
}

TEST_F(VertexPainterTest, UnmarkedPartsShareOneMeshUntilTheirFirstMarkAndAClearGivesItBack) {
    // Clones that share a mesh draw as one instanced run: a painter keeps it shared until a mark.
    VertexPainter* first = Character(0);
    VertexPainter* second = Character(5);
    auto* firstFilter = first->GameObject().GetComponent<eng::MeshFilter>();
    auto* secondFilter = second->GameObject().GetComponent<eng::MeshFilter>();
    // The precondition of the test: without a common mesh at the start, the difference after the
    // mark would prove nothing.
    ASSERT_EQ(firstFilter->SharedMesh(), secondFilter->SharedMesh());

    first->PaintAt({0.5f, 0, 0});
    ASSERT_NE(firstFilter->SharedMesh(), secondFilter->SharedMesh()) << "a mark gives the part its own copy";
    int marked = 0;
    // Corners are stored once per face, so the +x side has 4 vertices of its own face and 2 from
    // each of the 4 faces around it: 4 + 8 = 12.
    for (const eng::Color& c : firstFilter->SharedMesh()->Colors())
        marked += c == eng::Color::Red() ? 1 : 0;
    EXPECT_EQ(marked, 12);
    first->PaintAt({-5, 0, 0});  // out of reach of the first: its copy and count stay
    EXPECT_FLOAT_EQ(first->GetPaintPercent(), 0.5f);

    first->Clear();
    // The same pointer, not merely equal colours: a cleared part can be drawn together with the
    // others again.
    EXPECT_EQ(firstFilter->SharedMesh(), secondFilter->SharedMesh()) << "a clear hands the shared mesh back";
    first->PaintAt({0.5f, 0, 0});  // and marks again on a fresh copy
    EXPECT_FLOAT_EQ(first->GetPaintPercent(), 0.5f);
    EXPECT_NE(firstFilter->SharedMesh(), secondFilter->SharedMesh());
}

TEST_F(VertexPainterTest, PaintPercentReachesTheOwner) {
    // The owner is a separate object and not a parent of the character, so Init is the link that
    // carries the share to it.
    eng::GameObject* object = eng::GameObject::Create("Owner");
    Actor* actor = object->AddComponent<Actor>();
    VertexPainter* painter = Character(0);
    painter->Init(actor);
    EXPECT_EQ(actor->PaintPercent().Value(), 0.0f) << "the owner hears the painter's share at once";
    // No frame is stepped, so the share must reach the owner within the call itself.
    painter->PaintAt({0.5f, 0, 0});
    EXPECT_FLOAT_EQ(actor->PaintPercent().Value(), 0.5f);
}

// Two ways to have nothing: no mesh filter at all, and a filter whose mesh has no vertices. A
// share of 0/0 would be NaN and fail the comparison with 0.
TEST_F(VertexPainterTest, NothingToPaintReportsZero) {
    eng::GameObject* bare = eng::GameObject::Create("Bare");
    auto* painter = bare->AddComponent<VertexPainter>();
    painter->PaintAt(Vector3::Zero());
    painter->Paint(Vector3::Zero());
    EXPECT_EQ(painter->VertexCount(), 0);
    EXPECT_EQ(painter->GetPaintPercent(), 0.0f);

    eng::GameObject* empty = eng::GameObject::Create("EmptyMesh");
    auto* filter = empty->AddComponent<eng::MeshFilter>();
    filter->SetSharedMesh(std::make_shared<eng::Mesh>());
    auto* emptyPainter = empty->AddComponent<VertexPainter>();
    emptyPainter->PaintAt(Vector3::Zero());
    EXPECT_EQ(emptyPainter->GetPaintPercent(), 0.0f);
}

TEST_F(VertexPainterTest, TheCounterShowsTheUnpaintedShare) {
    // The unpainted share is rounded to a whole percent before the decimal is printed: 1 - 0.333 =
    // 0.667 is shown as 67.0%, not 66.7%.
    struct Case {
        float painted;
        const char* shown;
    } cases[] = {{0, "100.0%"}, {0.25f, "75.0%"}, {1, "0.0%"}, {0.333f, "67.0%"}};
    for (const Case& c : cases)
        EXPECT_EQ(PlayerPaintPercentCounter::Format(c.painted), c.shown) << c.painted;

    eng::GameObject* object = eng::GameObject::Create("Counter");
    auto* label = object->AddComponent<eng::Text>();
    auto* counter = object->AddComponent<PlayerPaintPercentCounter>();
    // The label is set by field name, as no template fills it here, and before Follow, so the
    // counter has somewhere to write.
    eng::test::SetField(*counter, "_textLabel", eng::Ref<eng::Text>(label));
    eng::GameObject* owner = eng::GameObject::Create("Soldier");
    Actor* actor = owner->AddComponent<Actor>();
    counter->Follow(actor);
    actor->SetPaintPercent(0);
    EXPECT_EQ(label->GetText(), "100.0%");
    // A change after Follow must reach the label at once, without a frame in between.
    actor->SetPaintPercent(0.25f);
    EXPECT_EQ(label->GetText(), "75.0%");
}

}  // namespace
}  // namespace game
