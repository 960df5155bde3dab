/*
 * Builds render queues from small scenes and checks which draws get in, in what order and with
 * which vertices, without putting anything on screen. The fixture holds an engine, a camera at z =
 * -10 and one queue. Tests place objects, BuildQueue turns what the camera may see into draw
 * items, and Order reads those back as material names, which Box sets to the object names. The
 * last test needs no scene and feeds a queue directly through AddMesh and Sort.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/geometry/MeshShapes.h"
#include "engine/render/BlobShadow.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TrailRenderer.h"
#include "tests/support/SetField.h"

namespace eng {
namespace {

// gtest makes a new fixture object for each test, so a test begins with an empty queue and a scene
// to which only the camera was added.
class RenderQueueTest : public ::testing::Test {
protected:
    void SetUp() override {
        GameObject* go = GameObject::Create("Camera");
        go->Transform().SetPosition({0, 0, -10});
        camera = go->AddComponent<Camera>();
    }

    // Draw items are identified by their material, so each box gets a material of its own that
    // carries the box's name. Sharing one would make the boxes indistinguishable in Order.
    MeshRenderer* Box(const char* name, Vector3 position, BlendMode blend, int layer = 0) {
        GameObject* go = GameObject::Create(name);
        go->SetLayer(layer);
        go->Transform().SetPosition(position);
        go->AddComponent<MeshFilter>();
        auto* r = go->AddComponent<MeshRenderer>();
        r->SetSharedMaterial(std::make_shared<Material>("lit", blend));
        r->SharedMaterial()->SetName(name);
        return r;
    }

    // Rebuilds the queue on each call, so a test can change the scene and ask again without
    // stepping a frame.
    std::vector<std::string> Order() {
        system().BuildQueue(*camera, queue);
        std::vector<std::string> names;
        for (const DrawItem& item : queue.Items())
            names.push_back(item.material->Name());
        return names;
    }

    RenderSystem& system() { return engine.GetSystem<RenderSystem>(); }

    // Members are destroyed in reverse order, so the queue goes before the engine whose scene its
    // items were built from.
    Engine engine;
    Camera* camera = nullptr;
    RenderQueue queue;
};

TEST_F(RenderQueueTest, OpaqueFirstThenBlendedFarToNear) {
    // Created out of order, so creation order cannot pass for sorting. Seen from z = -10 the
    // depths are 12, 30, 25 and 18: the wall is farthest yet leads because it is opaque, and
    // additive and alpha boxes are sorted together by depth.
    Box("GlassNear", {0, 0, 2}, BlendMode::Alpha);
    Box("Wall", {0, 0, 20}, BlendMode::Opaque);
    Box("GlassFar", {0, 0, 15}, BlendMode::Additive);
    Box("GlassMid", {1, 0, 8}, BlendMode::Alpha);
    EXPECT_EQ(Order(), (std::vector<std::string>{"Wall", "GlassFar", "GlassMid", "GlassNear"}));
}

TEST_F(RenderQueueTest, SortingOrderComesBeforeDepthAndShadowsBeforeGlass) {
    Box("Near", {0, 0, 1}, BlendMode::Alpha);
    MeshRenderer* front = Box("FarOnTop", {0, 0, 30}, BlendMode::Alpha);
    // By depth alone this box, 40 units away, would be drawn before Near at 11; the higher sorting
    // order puts it last.
    front->SetSortingOrder(1);
    GameObject* soldier = GameObject::Create("Soldier");
    soldier->Transform().SetPosition({0, 0, 5});
    auto* shadow = soldier->AddComponent<BlobShadow>();
    shadow->SharedMaterial()->SetName("Shadow");
    EXPECT_EQ(Order(), (std::vector<std::string>{"Shadow", "Near", "FarOnTop"}));
}

TEST_F(RenderQueueTest, CullingMaskInactiveAndDisabledRenderersAreLeftOut) {
    Box("Default", {0, 0, 5}, BlendMode::Opaque, 0);
    Box("Ui", {0, 0, 5}, BlendMode::Opaque, 5);
    MeshRenderer* off = Box("Disabled", {0, 0, 5}, BlendMode::Opaque);
    off->SetEnabled(false);
    MeshRenderer* hidden = Box("Hidden", {0, 0, 5}, BlendMode::Opaque);
    hidden->GameObject().SetActive(false);
    // The mask has one bit per layer: ~(1 << 5) shows all layers but 5 and so drops Ui, while 1 <<
    // 5 shows that layer alone.
    camera->SetCullingMask(~(1 << 5));
    EXPECT_EQ(Order(), std::vector<std::string>{"Default"});
    camera->SetCullingMask(1 << 5);
    EXPECT_EQ(Order(), std::vector<std::string>{"Ui"});
    hidden->GameObject().SetActive(true);
    camera->SetCullingMask(~0);
    // Default, Ui and the reactivated Hidden; Disabled stays out because its renderer is still
    // off.
    EXPECT_EQ(Order().size(), 3u);
    Destroy(&hidden->GameObject());
    // No frame runs between Destroy and this call, so a destroyed object has to leave the queue at
    // once.
    EXPECT_EQ(Order().size(), 2u);
}

TEST_F(RenderQueueTest, BlobShadowLiesOnTheProbedGroundAndFadesWithHeight) {
    GameObject* go = GameObject::Create("Jumper");
    auto* shadow = go->AddComponent<BlobShadow>();
    shadow->SetOpacity(0.5f);
    Vector3 ground;
    float opacity = 0;
    go->Transform().SetPosition({2, 0, 3});
    ASSERT_TRUE(shadow->Placement(ground, opacity));
    EXPECT_NEAR(ground.y, 0.02f, 1e-5f);  // no probe: at the object's own height, lifted a little
    EXPECT_FLOAT_EQ(opacity, 0.5f);

    // The probe returns the ground height below a point, or no value where there is no ground;
    // Placement then returns false.
    system().SetGroundProbe([](const Vector3& from) -> std::optional<float> {
        if (from.x > 100) return std::nullopt;  // off the level
        return -1.f;
    });
    go->Transform().SetPosition({2, 0.5f, 3});  // 1.5 above the probed ground, fade height 3
    ASSERT_TRUE(shadow->Placement(ground, opacity));
    EXPECT_NEAR(ground.x, 2.f, 1e-6f);
    // The probed -1 plus the lift of 0.02. The opacity below is 0.5 * (1 - 1.5 / 3) = 0.25.
    EXPECT_NEAR(ground.y, -0.98f, 1e-5f);
    EXPECT_NEAR(opacity, 0.25f, 1e-5f);
    go->Transform().SetPosition({200, 0, 0});
    EXPECT_FALSE(shadow->Placement(ground, opacity));
    go->Transform().SetPosition({0, 5, 0});
    // At 5 over ground at -1 the gap is 6, twice the fade height.
    EXPECT_FALSE(shadow->Placement(ground, opacity));  // too high: nothing drawn
}

TEST_F(RenderQueueTest, AShadowWithACasterHeightLeansAwayFromTheLightAndCoversItsFoot) {
    GameObject* sun = GameObject::Create("Sun");
    sun->AddComponent<Light>();
    // 45 degrees down, heading +x: a 2 m caster throws its top 2 m towards +x.
    sun->Transform().SetEulerAngles({45, 90, 0});
    GameObject* wall = GameObject::Create("Wall");
    wall->Transform().SetPosition({0, 0, 10});
    auto* shadow = wall->AddComponent<BlobShadow>();
    // The extent holds half sizes: 1 by 0.25 makes a quad 2 wide and 0.5 deep.
    test::SetField(*shadow, "extent", Vector2{1, 0.25f});
    struct Case {
        float casterHeight;
        float xMin, xMax, zHalf;
    };
    // A 2 m caster under a 45 degree light leans by 2 / tan 45 = 2 along +x. Only the far edge
    // moves, from 1 to 3; the near edge stays at -1, so the wall's foot remains covered, and the
    // depth does not change.
    for (const Case& c : {Case{0, -1, 1, 0.25f}, Case{2, -1, 3, 0.25f}}) {
        test::SetField(*shadow, "casterHeight", c.casterHeight);
        system().BuildQueue(*camera, queue);
        // The sun and the wall have no mesh, so these four vertices are the shadow's quad.
        ASSERT_EQ(queue.Vertices().size(), 4u) << c.casterHeight;
        // The bounds start inside out, so the first vertex replaces all four.
        float xMin = 1e9f, xMax = -1e9f, zMin = 1e9f, zMax = -1e9f;
        for (const RenderVertex& v : queue.Vertices()) {
            xMin = std::min(xMin, v.position.x), xMax = std::max(xMax, v.position.x);
            zMin = std::min(zMin, v.position.z), zMax = std::max(zMax, v.position.z);
        }
        EXPECT_NEAR(xMin, c.xMin, 1e-4f) << c.casterHeight;
        EXPECT_NEAR(xMax, c.xMax, 1e-4f) << c.casterHeight;
        EXPECT_NEAR(zMax - zMin, 2 * c.zHalf, 1e-4f) << c.casterHeight;
    }
    // A sun at the horizon would throw it across the field: at most three caster heights.
    sun->Transform().SetEulerAngles({2, 90, 0});
    // The caster height is still 2 from the last case. Uncapped, the lean would be 2 / tan 2
    // degrees, about 57; the cap makes it 3 * 2 = 6.
    EXPECT_NEAR(shadow->LightLean().Magnitude(), 6.f, 1e-3f);
}

TEST_F(RenderQueueTest, SpriteFacesTheCamera) {
    auto* sprite = GameObject::Create("Marker")->AddComponent<SpriteRenderer>();
    sprite->Transform().SetPosition({0, 1, 0});
    sprite->SetSize({2, 1});
    system().BuildQueue(*camera, queue);
    ASSERT_EQ(queue.Items().size(), 1u);
    ASSERT_EQ(queue.Vertices().size(), 4u);
    for (const RenderVertex& v : queue.Vertices()) {
        // The camera sits one unit lower than the sprite, yet the corners share one z: the quad is
        // parallel to the view plane and does not tilt towards the camera's position.
        EXPECT_NEAR(v.position.z, 0.f, 1e-5f);  // in the plane facing the camera
        EXPECT_NEAR(std::fabs(v.position.x), 1.f, 1e-5f);
        EXPECT_NEAR(std::fabs(v.position.y - 1), 0.5f, 1e-5f);
    }
}

TEST_F(RenderQueueTest, TrailSamplesExpireOnGameTimeAndClear) {
    GameObject* go = GameObject::Create("Missile");
    auto* trail = go->AddComponent<TrailRenderer>();
    trail->SetTime(0.5f);
    trail->SetMinVertexDistance(0.1f);
    Time::SetTimeScale(0.5f);
    for (int i = 0; i < 20; ++i) {
        // Steps of 0.2 exceed the minimum vertex distance of 0.1, so each frame of this loop
        // records a sample.
        go->Transform().SetPosition({0, 0, 0.2f * static_cast<float>(i)});
        engine.StepFrame(0.05f);  // 0.025 s of game time per frame
    }
    // A sample lives 0.5 s of game time, i.e. 20 frames here: all 20 are still there.
    EXPECT_EQ(trail->PositionCount(), 20);
    go->Transform().SetPosition({0, 0, 4});
    engine.StepFrame(0.05f);
    EXPECT_EQ(trail->PositionCount(), 20);  // the oldest expired, the newest added
    // Points are kept oldest first: the sample at z = 0 is gone and the one from the second frame
    // leads.
    EXPECT_NEAR(trail->Points().front().position.z, 0.2f, 1e-5f);
    for (int i = 0; i < 3; ++i)
        engine.StepFrame(0.05f);  // not moving: no new samples
    // Each still frame expires one sample and adds none: 20 - 3 = 17.
    EXPECT_EQ(trail->PositionCount(), 17);
    trail->Clear();
    EXPECT_EQ(trail->PositionCount(), 0);
    system().BuildQueue(*camera, queue);
    EXPECT_TRUE(queue.Items().empty());  // one point (the head) draws nothing
}

TEST(RenderQueueOrder, OpaqueDrawsGoInTheOrderTheirMaterialsWereMadeWhateverTheirAddresses) {
    // Side by side in memory, the material at the lower address made last.
    std::array<Material, 2> slots;
    // The array made slot 0 before slot 1; assigning a newer material gives slot 0 the higher id
    // while it keeps the lower address, so the two orders disagree.
    slots[0] = Material("lit");
    slots[0].SetName("MadeLast");
    slots[1].SetName("MadeFirst");
    ASSERT_LT(&slots[0], &slots[1]);
    ASSERT_GT(slots[0].Id(), slots[1].Id());
    const std::shared_ptr<Mesh> mesh = MeshShapes::Build({});
    ASSERT_NE(mesh, nullptr);
    RenderQueue queue;
    // The second round adds the materials the other way round, so insertion order cannot explain
    // the result either.
    for (int round = 0; round < 2; ++round) {
        queue.Clear();
        queue.AddMesh(slots[round], *mesh, 0, Matrix4x4::Identity(), 5, 0);
        queue.AddMesh(slots[1 - round], *mesh, 0, Matrix4x4::Identity(), 5, 0);
        queue.Sort();
        ASSERT_EQ(queue.Items().size(), 2u);
        EXPECT_EQ(queue.Items()[0].material->Name(), "MadeFirst") << "round " << round;
        EXPECT_EQ(queue.Items()[1].material->Name(), "MadeLast") << "round " << round;
    }
    EXPECT_NE(slots[1].Clone()->Id(), slots[1].Id()) << "a clone is a material of its own";
}

}  // namespace
}  // namespace eng
