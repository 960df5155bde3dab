// The worlds around the levels: every shipped level is played in an authored
// world, every world keeps the same walkable ground (a level plays the same in
// each), its decor stays off the playfield and out of physics, and a world's
// look reaches the light, the sky and the fog.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/RenderSystem.h"
#include "game/core/GameLayers.h"
#include "game/core/LevelProgression.h"
#include "game/world/Environment.h"
#include "game/world/visuals/DecorScatter.h"
#include "game/world/visuals/EnvironmentLook.h"
#include "tests/game/world/WorldFixture.h"
#include "tests/support/SetField.h"

namespace game::test {
namespace {

using eng::Color;
using eng::Vector2;
using eng::Vector3;
using eng::test::SetField;

class EnvironmentVisualsTest : public WorldTest {
protected:
    // Must return a reference even when the asset fails to load. It then records a failure and
    // hands out an empty set, so callers loop over nothing instead of following a null pointer.
    // The empty set is static because the reference outlives the call.
    const LevelSet& MainSet() {
        const LevelSet* set = assets->Get<LevelSet>("configs/LevelSet_Main");
        EXPECT_NE(set, nullptr);
        static const LevelSet empty;
        return set ? *set : empty;
    }

    /// The worlds the main level set names, in order.
    std::vector<eng::GameObject*> Worlds() {
        // Holds one item per environment entry, so a world named by two entries appears twice.
        // Templates that did not load are reported and left out, and callers can use the pointers
        // without checking them.
        std::vector<eng::GameObject*> worlds;
        for (const EnvCfg& env : MainSet()._environments) {
            EXPECT_NE(env.Template.Get(), nullptr) << env.Template.Id();
            if (env.Template.Get()) worlds.push_back(env.Template.Get());
        }
        return worlds;
    }
};

struct GroundBox {
    Vector3 position, center, size;
};

// Lists the solid box colliders under a world in the order the engine finds them, inactive ones
// included. Triggers are skipped because they block nobody. The position is relative to the
// parent, so where the world itself stands does not matter.
std::vector<GroundBox> SolidBoxes(eng::GameObject& world) {
    std::vector<GroundBox> boxes;
    for (eng::BoxCollider* box : world.GetComponentsInChildren<eng::BoxCollider>(true)) {
        if (box->IsTrigger()) continue;
        boxes.push_back({box->Transform().LocalPosition(), box->Center(), box->Size()});
    }
    return boxes;
}

TEST_F(EnvironmentVisualsTest, EveryShippedLevelIsPlayedInAnAuthoredWorld) {
    const LevelSet& set = MainSet();
    // Progress counts through the tutorial levels and the normal levels as one run from 0, so the
    // last value checked is the sum of both minus 1.
    const int levels = static_cast<int>(set.TutorialLevels.size() + set.Levels.size());
    ASSERT_GT(levels, 0);
    std::set<const eng::GameObject*> used;
    for (int progress = 0; progress < levels; ++progress) {
        const eng::GameObject* world = nullptr;
        for (const EnvCfg& env : set._environments) {
            // Both ends of a range belong to it, and the first entry that fits wins, so the order
            // of the entries matters where ranges overlap.
            if (env.ProgressRange.x <= progress && progress <= env.ProgressRange.y) {
                world = env.Template.Get();
                break;
            }
        }
        // Outside every range a world would be drawn at random: an authoring gap.
        EXPECT_NE(world, nullptr) << "progress " << progress << " falls in no environment range";
        // A set of pointers counts a world once however many levels use it, which is what the
        // check for three worlds needs.
        if (world) used.insert(world);
    }
    EXPECT_GE(used.size(), 3u) << "the shipped levels should visit at least three worlds";
}

// White0 serves as the reference. The boxes are compared one by one in the order found, so a world
// whose colliders are the same but stand in another order fails as well.
TEST_F(EnvironmentVisualsTest, EveryWorldKeepsTheGroundAndWallsOfWhite0AndCarriesALook) {
    const std::vector<GroundBox> reference = SolidBoxes(*White0());
    ASSERT_FALSE(reference.empty());
    for (eng::GameObject* world : Worlds()) {
        SCOPED_TRACE(world->Name());
        EXPECT_NE(world->GetComponent<Environment>(), nullptr);
        EXPECT_NE(world->GetComponent<EnvironmentLook>(), nullptr);
        const std::vector<GroundBox> boxes = SolidBoxes(*world);
        // Stops the test on a mismatch because the loop below uses one index for both lists.
        ASSERT_EQ(boxes.size(), reference.size());
        for (size_t i = 0; i < boxes.size(); ++i) {
            EXPECT_EQ(boxes[i].position, reference[i].position) << "collider " << i;
            EXPECT_EQ(boxes[i].center, reference[i].center) << "collider " << i;
            EXPECT_EQ(boxes[i].size, reference[i].size) << "collider " << i;
        }
    }
}

TEST_F(EnvironmentVisualsTest, DecorStaysOffThePlayfieldAndOutOfPhysics) {
    for (eng::GameObject* world : Worlds()) {
        SCOPED_TRACE(world->Name());
        const auto scatters = world->GetComponentsInChildren<DecorScatter>(true);
        ASSERT_FALSE(scatters.empty());
        for (DecorScatter* scatter : scatters) {
            EXPECT_TRUE(scatter->GameObject().GetComponentsInChildren<eng::Collider>(true).empty());
            // Build is called directly and returns the mesh, so the vertices can be checked
            // without showing the world.
            const auto mesh = scatter->Build();
            ASSERT_NE(mesh, nullptr);
            EXPECT_GT(mesh->VertexCount(), 0);
            const eng::Transform& t = scatter->Transform();
            int onField = 0;
            for (const Vector3& p : mesh->Positions()) {
                // The mesh is in the scatter's own space, and a scatter may be moved or turned, so
                // the points are taken to world space before they are measured.
                const Vector3 w = t.TransformPoint(p);
                // The walkable ground is 14 x 24 and its walls half a metre thick.
                if (std::fabs(w.x) < 7.5f && std::fabs(w.z) < 12.5f) ++onField;
            }
            EXPECT_EQ(onField, 0) << "decor vertices on the playfield or its walls";
        }
    }
}

TEST_F(EnvironmentVisualsTest, ALookSetsTheLightTheSkyAndTheFogWhileItsWorldIsShown) {
    eng::GameObject* sun = eng::GameObject::Create("Sun");
    eng::Light* light = sun->AddComponent<eng::Light>();
    eng::Camera* camera = eng::GameObject::Create("Camera")->AddComponent<eng::Camera>();
    SetField(*camera, "main", true);

    eng::GameObject* world = eng::GameObject::Create("World");
    // The world stays inactive while the fields are set, so the look takes effect with all its
    // values when it is switched on below.
    world->SetActive(false);
    auto* look = world->AddComponent<EnvironmentLook>();
    SetField(*look, "_lightColor", Color{1, 0.9f, 0.7f, 1});
    SetField(*look, "_lightIntensity", 0.6f);
    SetField(*look, "_lightRotation", Vector3{30, 90, 0});
    SetField(*look, "_skyAmbient", Color{0.5f, 0.4f, 0.3f, 1});
    SetField(*look, "_groundAmbient", Color{0.2f, 0.1f, 0.1f, 1});
    SetField(*look, "_skyColor", Color{0.9f, 0.8f, 0.6f, 1});
    SetField(*look, "_fogColor", Color{0.8f, 0.7f, 0.5f, 1});
    SetField(*look, "_fogStart", 30.f);
    SetField(*look, "_fogEnd", 80.f);
    world->SetActive(true);

    // No frame is run before these checks: switching the world on must be enough to apply the
    // look.
    EXPECT_EQ(light->LightColor(), (Color{1, 0.9f, 0.7f, 1}));
    EXPECT_FLOAT_EQ(light->Intensity(), 0.6f);
    EXPECT_EQ(light->Ambient(), (Color{0.5f, 0.4f, 0.3f, 1}));
    EXPECT_EQ(light->GroundAmbient(), (Color{0.2f, 0.1f, 0.1f, 1}));
    // Heading 90 degrees, 30 below the horizon: the sun shines towards +x and down.
    EXPECT_NEAR(light->Direction().x, std::cos(30 * 3.14159265f / 180), 1e-4f);
    EXPECT_NEAR(light->Direction().y, -0.5f, 1e-4f);
    EXPECT_EQ(camera->BackgroundColor(), (Color{0.9f, 0.8f, 0.6f, 1}));
    const eng::FogSettings& fog = engine.GetSystem<eng::RenderSystem>().Fog();
    EXPECT_EQ(fog.color, (Color{0.8f, 0.7f, 0.5f, 1}));
    EXPECT_FLOAT_EQ(fog.start, 30);
    EXPECT_FLOAT_EQ(fog.end, 80);
}

// The look is active for a whole frame with no camera in the scene. It must neither fail nor give
// up then, but hand over its sky colour within two frames of a main camera appearing.
TEST_F(EnvironmentVisualsTest, ALookShownBeforeTheCameraExistsReachesTheSkyOnceItDoes) {
    eng::GameObject::Create("Sun")->AddComponent<eng::Light>();
    auto* look = eng::GameObject::Create("World")->AddComponent<EnvironmentLook>();
    SetField(*look, "_skyColor", Color{0.1f, 0.2f, 0.3f, 1});
    Step(1);
    eng::Camera* camera = eng::GameObject::Create("Camera")->AddComponent<eng::Camera>();
    SetField(*camera, "main", true);
    Step(2);
    EXPECT_EQ(camera->BackgroundColor(), (Color{0.1f, 0.2f, 0.3f, 1}));
}

// ---- The scatter itself ---------------------------------------------------------------------

DecorScatter* MakeScatter(eng::GameObject& object, int seed, int weight) {
    object.SetActive(false);  // built by hand below; OnCreate would need a MeshFilter
    auto* scatter = object.AddComponent<DecorScatter>();
    DecorScatter::Part part;
    part.mesh.shape = "cone";
    part.mesh.size = {1, 2, 1};
    // The cone is 2 high, so a centre at 1 puts its base at height 0.
    part.mesh.center = {0, 1, 0};
    part.mesh.segments = 6;
    DecorScatter::Kind kind;
    kind.parts = {part};
    // The weight is the kind's share in the draw. The caller passes 0 to get a scatter whose only
    // kind can never be picked.
    kind.weight = weight;
    // Half the cone's width of 1. The scatter uses it to keep whole pieces, not just their
    // centres, out of the inner area.
    kind.radius = 0.5f;
    SetField(*scatter, "_kinds", std::vector<DecorScatter::Kind>{kind});
    SetField(*scatter, "_seed", seed);
    SetField(*scatter, "_count", 25);
    // Both areas are given as half extents: pieces belong outside 4 by 6 and have their centres
    // within 10 by 12.
    SetField(*scatter, "_inner", Vector2{4, 6});
    SetField(*scatter, "_outer", Vector2{10, 12});
    return scatter;
}

TEST_F(EnvironmentVisualsTest, AScatterIsTheSameForItsSeedAndKeepsItsPiecesWholeOutsideTheInnerArea) {
    eng::GameObject* a = eng::GameObject::Create("A");
    eng::GameObject* b = eng::GameObject::Create("B");
    eng::GameObject* c = eng::GameObject::Create("C");
    // The first two scatters sit on different objects but share seed 3, so equal meshes show that
    // the layout comes from the seed alone. The third changes nothing but the seed and must
    // differ.
    const auto first = MakeScatter(*a, 3, 1)->Build();
    const auto again = MakeScatter(*b, 3, 1)->Build();
    const auto other = MakeScatter(*c, 4, 1)->Build();
    ASSERT_TRUE(first && again && other);
    EXPECT_EQ(first->Positions(), again->Positions());
    EXPECT_NE(first->Positions(), other->Positions());
    // Faceted: three vertices of its own per triangle, one colour each.
    EXPECT_EQ(static_cast<size_t>(first->VertexCount()), first->Indices().size());
    EXPECT_EQ(first->Colors().size(), first->Positions().size());
    for (const Vector3& p : first->Positions()) {
        // A vertex may be inside one of the two limits but not both, since beyond either of them
        // it is already outside the inner rectangle.
        EXPECT_FALSE(std::fabs(p.x) < 4 && std::fabs(p.z) < 6) << p.x << ", " << p.z;
        // The outer limit of 10 applies to a piece's centre, and the cone reaches its radius of
        // 0.5 beyond that. The same sum gives 12.5 for Z.
        EXPECT_LE(std::fabs(p.x), 10.5f);
        EXPECT_LE(std::fabs(p.z), 12.5f);
    }
}

// Covers both ways of having nothing to draw: a single kind of weight 0 and no kinds at all. The
// count is still 25 in both, so Build must notice that there is no choice and return null instead
// of an empty mesh.
TEST_F(EnvironmentVisualsTest, AScatterWithNothingToPlaceBuildsNoMesh) {
    eng::GameObject* object = eng::GameObject::Create("Empty");
    DecorScatter* scatter = MakeScatter(*object, 1, 0);
    EXPECT_EQ(scatter->Build(), nullptr);
    SetField(*scatter, "_kinds", std::vector<DecorScatter::Kind>{});
    EXPECT_EQ(scatter->Build(), nullptr);
}

}  // namespace
}  // namespace game::test
