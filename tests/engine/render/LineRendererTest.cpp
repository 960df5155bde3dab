/*
 * Checks how a line turns its points into texture coordinates and a camera-facing ribbon. The
 * first tests work on numbers alone: distances along the line become u values, and the material's
 * scale and offset then shift them. The ribbon test goes further and lets the render system build
 * a queue for a camera, then reads the vertices back without drawing. The last test covers the
 * point list itself, including indices and counts out of range.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/RenderSystem.h"

namespace eng {
namespace {

// One expected u for each point of the line in PerPoint, in the same order.
struct UCase {
    LineTextureMode mode;
    std::vector<float> expected;
};

class LineTextureU : public ::testing::TestWithParam<UCase> {};

TEST_P(LineTextureU, PerPoint) {
    // Segments of length 1, 2 and 3 (total 6).
    const std::vector<Vector3> points = {{0, 0, 0}, {1, 0, 0}, {1, 0, 2}, {-2, 0, 2}};
    const std::vector<float> u = LineRenderer::TextureU(points, GetParam().mode);
    // Stops the test on a wrong size, since the loop below uses the index of u to read the
    // expected list.
    ASSERT_EQ(u.size(), points.size());
    for (size_t i = 0; i < u.size(); ++i)
        EXPECT_NEAR(u[i], GetParam().expected[i], 1e-5f) << "point " << i;
}

// The points lie at distances 0, 1, 3 and 6. Stretch divides these by the total of 6, and Tile
// keeps them as they are. The per-segment modes ignore length and count points:
// DistributePerSegment divides the index by the 3 segments, RepeatPerSegment uses the index
// itself.
INSTANTIATE_TEST_SUITE_P(Modes, LineTextureU,
                         ::testing::Values(UCase{LineTextureMode::Stretch, {0, 1.f / 6, 3.f / 6, 1}},
                                           UCase{LineTextureMode::Tile, {0, 1, 3, 6}},
                                           UCase{LineTextureMode::DistributePerSegment,
                                                 {0, 1.f / 3, 2.f / 3, 1}},
                                           UCase{LineTextureMode::RepeatPerSegment, {0, 1, 2, 3}}));

TEST(LineRenderer, OffsetOfMinusLengthPinsTheTextureToTheFarEnd) {
    Engine engine;
    auto* line = GameObject::Create("Path")->AddComponent<LineRenderer>();
    line->SetTextureMode(LineTextureMode::Tile);
    Material* material = line->Material();
    material->SetTextureName("_MainTex", "dashes");
    for (float length : {3.f, 4.5f}) {
        line->SetPositions({{0, 0.1f, 0}, {0, 0.1f, length}});
        ASSERT_FLOAT_EQ(line->Length(), length);
        // The offset derives from the length, so it is set after the positions and again whenever
        // they change. At length 3 the far end gets 3 - 3 = 0 and the near end 0 - 3 = -3.
        material->SetTextureOffset("_MainTex", {-line->Length(), 0});
        EXPECT_EQ(material->GetTextureOffset(), Vector2(-length, 0));
        const std::vector<float> u = LineRenderer::TextureU(line->WorldPositions(), line->TextureMode());
        EXPECT_FLOAT_EQ(material->TransformUv("_MainTex", {u.back(), 0}).x, 0.f);
        EXPECT_FLOAT_EQ(material->TransformUv("_MainTex", {u.front(), 0}).x, -length);
    }
    // A tiling scale of 2 repeats the dash twice per unit; the far end stays at a dash start.
    material->SetTextureScale("_MainTex", {2, 1});
    // Scale applies to u before the offset is added, so the offset must grow with it. The line
    // still has length 4.5 from the loop: 4.5 * 2 - 9 = 0.
    material->SetTextureOffset("_MainTex", {-2 * line->Length(), 0});
    EXPECT_FLOAT_EQ(material->TransformUv("_MainTex", {line->Length(), 0}).x, 0.f);
}

TEST(LineRenderer, RibbonHasTwoVerticesPerPointWithWidthColourAndU) {
    Engine engine;
    auto* cameraObject = GameObject::Create("Camera");
    cameraObject->Transform().SetPosition({0, 10, 0});
    cameraObject->Transform().SetEulerAngles({90, 0, 0});  // looking straight down
    auto* camera = cameraObject->AddComponent<Camera>();

    auto* line = GameObject::Create("Line")->AddComponent<LineRenderer>();
    line->SetPositions({{0, 0, 0}, {0, 0, 2}, {0, 0, 4}});
    line->SetWidth(0.2f, 0.6f);
    line->SetStartColor(Color::Yellow());
    line->SetEndColor(Color::Red());
    line->SetTextureMode(LineTextureMode::Tile);

    RenderQueue queue;
    Engine::Current()->GetSystem<RenderSystem>().BuildQueue(*camera, queue);
    ASSERT_EQ(queue.Items().size(), 1u);
    EXPECT_EQ(queue.Items()[0].indexCount, 2u * 2 * 3);  // two quads
    ASSERT_EQ(queue.Vertices().size(), 6u);
    // Width runs evenly from start to end, so the middle point gets (0.2 + 0.6) / 2 = 0.4. The u
    // values are plain distances because the mode is Tile.
    const float widths[] = {0.2f, 0.4f, 0.6f};
    const float us[] = {0, 2, 4};
    for (int i = 0; i < 3; ++i) {
        // Vertices come in pairs, so point i owns entries 2i and 2i + 1, with v = 0 on the first
        // side and v = 1 on the other.
        const RenderVertex& left = queue.Vertices()[2 * i];
        const RenderVertex& right = queue.Vertices()[2 * i + 1];
        // Facing the camera above, the ribbon lies flat across x.
        EXPECT_NEAR(Vector3::Distance(left.position, right.position), widths[i], 1e-4f);
        EXPECT_NEAR(left.position.y, 0.f, 1e-4f);
        EXPECT_NEAR(left.position.z, 2.f * i, 1e-4f);
        EXPECT_FLOAT_EQ(left.uv.x, us[i]);
        EXPECT_FLOAT_EQ(left.uv.y, 0.f);
        EXPECT_FLOAT_EQ(right.uv.y, 1.f);
    }
    EXPECT_EQ(queue.Vertices()[0].color, Color::Yellow());
    EXPECT_EQ(queue.Vertices()[5].color, Color::Red());

    // Fewer than two points draw nothing.
    line->SetPositionCount(1);
    // The same queue is passed again, so an empty result also shows that BuildQueue drops what the
    // earlier call left in it.
    Engine::Current()->GetSystem<RenderSystem>().BuildQueue(*camera, queue);
    EXPECT_TRUE(queue.Items().empty());
}

TEST(LineRenderer, PositionCountGrowsWithTheLastPoint) {
    // Made without a game object or an engine, as the point list needs neither.
    LineRenderer line;
    line.SetPositionCount(2);
    line.SetPosition(1, {1, 2, 3});
    line.SetPosition(5, {9, 9, 9});  // out of range: ignored
    // Growing from 2 to 4 fills indices 2 and 3 with the point at index 1, so the new points add
    // no length to the line.
    line.SetPositionCount(4);
    EXPECT_EQ(line.PositionCount(), 4);
    EXPECT_EQ(line.GetPosition(3), Vector3(1, 2, 3));
    // Reading past the end gives zero rather than the last point.
    EXPECT_EQ(line.GetPosition(7), Vector3::Zero());
    // A negative count is taken as 0 and empties the list.
    line.SetPositionCount(-1);
    EXPECT_EQ(line.PositionCount(), 0);
    EXPECT_EQ(line.Length(), 0.f);
}

}  // namespace
}  // namespace eng
