// Collider shapes as the navigation builder reads them (bounds and world triangles), mesh
// colliders and their input checks, and the registration of the physics types.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <set>

#include "PhysicsTestScene.h"
#include "engine/core/Fields.h"
#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/physics/SphereCollider.h"
#include "tests/engine/physics/TestLayers.h"

namespace eng::test {
namespace {

using ColliderTest = PhysicsScene;

// One collider shape for the parameterized test: add puts the component on the given object and
// returns it. The extents are those after the test's parent transform, not the authored ones.
struct ShapeCase {
    const char* name;
    std::function<Collider*(GameObject&)> add;
    size_t triangles;  // 0: just more than one
    Vector3 extents;   // expected half size of the world bounds
};

class ColliderShapeTest : public PhysicsScene, public ::testing::WithParamInterface<ShapeCase> {};

// Every shape under a scaled, turned parent: triangles stay inside the bounds, face outward, and
// the bounds have the size the scale gives.
TEST_P(ColliderShapeTest, WorldTrianglesFaceOutwardAndFitTheBounds) {
    GameObject* parent = GameObject::Create("Parent");
    parent->Transform().SetPosition({2, 3, 4});
    parent->Transform().SetLocalScale({2, 2, 2});
    parent->Transform().SetRotation(Quaternion::Euler(0, 90, 0));
    GameObject* holder = GameObject::Create("Holder", &parent->Transform());
    Collider* collider = GetParam().add(*holder);
    collider->SetCenter({0, 0.5f, 0});

    const Bounds bounds = collider->WorldBounds();
    // The centre offset of 0.5 along y is doubled by the parent's scale and untouched by the turn
    // about y: (2, 3 + 1, 4).
    EXPECT_LT(Vector3::Distance(bounds.center, Vector3(2, 4, 4)), 1e-4f);
    EXPECT_LT(Vector3::Distance(bounds.extents, GetParam().extents), 0.02f)
        << bounds.extents.x << " " << bounds.extents.y << " " << bounds.extents.z;

    // The extra vertex shifts every index by one and lies far outside the bounds, so a collider
    // that numbers its vertices from 0 is caught by the index check or by the containment check.
    std::vector<Vector3> vertices{Vector3(99, 99, 99)};  // appended after what is there
    std::vector<int> indices;
    collider->AppendWorldTriangles(vertices, indices);
    ASSERT_EQ(indices.size() % 3, 0u);
    // Round shapes give 0 here, so their tessellation can change without breaking the test; the
    // check after this still asks for more than one triangle.
    if (GetParam().triangles) {
        EXPECT_EQ(indices.size() / 3, GetParam().triangles);
    }
    EXPECT_GT(indices.size(), 3u);
    Bounds grown = bounds;
    // Leaves a millimetre for rounding, as many vertices lie exactly on the faces of the bounds.
    grown.Expand(1e-3f);
    for (size_t i = 0; i < indices.size(); i += 3) {
        ASSERT_GE(indices[i], 1);
        const Vector3 a = vertices[indices[i]], b = vertices[indices[i + 1]], c = vertices[indices[i + 2]];
        EXPECT_TRUE(grown.Contains(a) && grown.Contains(b) && grown.Contains(c));
        // From the middle of the bounds to the triangle's centroid. This works as a test of facing
        // because each shape in the list is convex and has that middle inside it. A triangle of no
        // area gives a zero cross product and passes.
        const Vector3 outward = (a + b + c) / 3.0f - bounds.center;
        EXPECT_GE(Vector3::Dot(Vector3::Cross(b - a, c - a), outward), 0) << "triangle " << i / 3;
    }
}

// The last argument turns the case name into the test's suffix, so names must be unique and hold
// only letters, digits and underscores, as GoogleTest demands.
INSTANTIATE_TEST_SUITE_P(Shapes, ColliderShapeTest,
                         ::testing::Values(ShapeCase{"Box",
                                                     [](GameObject& g) {
                                                         // The half size (0.5, 1, 1.5) doubles to (1, 2, 3)
                                                         // before the turn.
                                                         auto* c = g.AddComponent<BoxCollider>();
                                                         c->SetSize({1, 2, 3});
                                                         return c;
                                                     },
                                                     12,
                                                     {3, 2, 1}},  // turned 90 degrees about y: x and z swap
                                           ShapeCase{"Sphere",
                                                     [](GameObject& g) {
                                                         // The radius of 0.5 doubles to 1, and the turn
                                                         // changes nothing.
                                                         auto* c = g.AddComponent<SphereCollider>();
                                                         c->SetRadius(0.5f);
                                                         return c;
                                                     },
                                                     0,
                                                     {1, 1, 1}},
                                           ShapeCase{"CapsuleAlongZ",
                                                     [](GameObject& g) {
                                                         auto* c = g.AddComponent<CapsuleCollider>();
                                                         // The height counts the caps, so the half length is
                                                         // 1 and doubles to 2. Direction 2 is the z axis,
                                                         // which the parent's turn lays along world x; the
                                                         // radius doubles to 0.5 on the other two axes.
                                                         c->SetRadius(0.25f);
                                                         c->SetHeight(2);
                                                         c->SetDirection(2);
                                                         return c;
                                                     },
                                                     0,
                                                     {2, 0.5f, 0.5f}},
                                           ShapeCase{"MeshCone",
                                                     [](GameObject& g) {
                                                         // A size of 1 on each axis is a half size of 0.5,
                                                         // doubled by the parent.
                                                         auto* c = g.AddComponent<MeshCollider>();
                                                         EXPECT_TRUE(c->SetMesh({"cone", {1, 1, 1}}));
                                                         return c;
                                                     },
                                                     0,
                                                     {1, 1, 1}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ColliderTest, AMeshColliderCollidesWithTheTrianglesGivenInCode) {
    GameObject* ramp = GameObject::Create("Ramp");
    ramp->Transform().SetPosition({-5, 0, 5});
    auto* mesh = ramp->AddComponent<MeshCollider>();
    // A slope rising from y = 0 at x = -1 to y = 2 at x = 1, two triangles.
    mesh->SetTriangles({{-1, 0, -1}, {-1, 0, 1}, {1, 2, 1}, {1, 2, -1}}, {0, 1, 2, 0, 2, 3});
    RaycastHit hit;
    // Straight down through the ramp's origin, which is the middle of the slope, so the height is
    // 1. The surface rises 2 over a run of 2, which is 45 degrees, and the normal's y is
    // sqrt(0.5).
    ASSERT_TRUE(Physics::Raycast({-5, 10, 5}, Vector3::Down(), hit));
    EXPECT_EQ(hit.collider, mesh);
    EXPECT_NEAR(hit.point.y, 1, 1e-4f);
    EXPECT_NEAR(hit.normal.y, std::sqrt(0.5f), 1e-4f);

    // A box dropped on it slides down the slope.
    GameObject* box = BodyBox("Box", {-4.5f, 3, 5}, {0.4f, 0.4f, 0.4f});
    Step(60);
    // Downhill is -x. The box starts at x = -4.5, so it has to slide, not just land and stay.
    EXPECT_LT(box->Transform().Position().x, -4.6f);
}

TEST_F(ColliderTest, BadMeshInputIsReportedAndSkipped) {
    // Has to exist before the calls whose messages it counts.
    LogCapture log;
    GameObject* go = GameObject::Create("Broken");
    auto* mesh = go->AddComponent<MeshCollider>();
    // Two faults in one list: the second triangle uses vertex 7 of only three, and the final 2 is
    // left over without a full triangle. Each gives one error, and the first triangle's three
    // indices survive.
    mesh->SetTriangles({{0, 0, 0}, {0, 0, 1}, {1, 0, 0}}, {0, 1, 2, 0, 1, 7, 2});
    EXPECT_EQ(log.Count(LogLevel::Error, "MeshCollider on 'Broken': field 'indices'"), 2);
    EXPECT_EQ(mesh->Indices().size(), 3u);

    EXPECT_FALSE(mesh->SetMesh({"teapot"}));
    EXPECT_TRUE(log.Contains("MeshCollider on 'Broken': field 'mesh' names an unknown shape 'teapot'"));
    // A failed SetMesh does not keep the old shape: the triangle from the call above is gone too.
    EXPECT_TRUE(mesh->Indices().empty());
    Step();  // an empty mesh is simply not there
    EXPECT_FALSE(Physics::Raycast({0, 5, 0.3f}, Vector3::Down(), 4.9f));
}

TEST_F(ColliderTest, AMeshColliderUnderABodyStaysStaticWithAWarning) {
    LogCapture log;
    GameObject* go = BodyBox("Cart", {3, 3, 3}, {1, 1, 1});
    GameObject* deck = GameObject::Create("Deck", &go->Transform());
    // The deck hangs below the moving body in the hierarchy, yet a null Rigidbody() is expected
    // further down: the mesh does not join the cart's body.
    deck->AddComponent<MeshCollider>()->SetMesh({"plane", {2, 1, 2}});
    Step(30);
    EXPECT_TRUE(log.Contains("MeshCollider on 'Deck' is under a Rigidbody"));
    EXPECT_EQ(deck->GetComponent<MeshCollider>()->Rigidbody(), nullptr);
    EXPECT_LT(go->Transform().Position().y, 3);  // the body still falls
}

// Collects the names a Reflect lists.
class FieldNames : public Fields {
public:
    // Called once for each field that Reflect offers. The value and its type are ignored, so only
    // the names are compared.
    void Visit(const char* name, void*, const FieldType&) override { names.insert(name); }
    std::set<std::string> names;
};

TEST_F(ColliderTest, EveryTypeIsRegisteredByNameWithItsAuthoredFields) {
    RegisterPhysicsTypes();
    RegisterPhysicsTypes();  // twice is harmless
    // These are the names that must be present. Further fields pass unnoticed, so a new authored
    // field has to be added here to be covered.
    const std::vector<std::pair<std::string, std::set<std::string>>> expected = {
        {"Rigidbody", {"mass", "isKinematic", "useGravity", "drag", "angularDrag", "constraints"}},
        {"BoxCollider", {"isTrigger", "center", "size"}},
        {"SphereCollider", {"isTrigger", "center", "radius"}},
        {"CapsuleCollider", {"isTrigger", "center", "radius", "height", "direction"}},
        {"MeshCollider", {"isTrigger", "center", "mesh", "size", "segments"}},
        {"HingeJoint", {"connectedBody", "anchor", "axis", "useLimits", "minLimit", "maxLimit"}},
        {"FixedJoint", {"connectedBody", "anchor", "axis"}},
        {"CharacterJoint",
         {"connectedBody", "swingAxis", "lowTwistLimit", "highTwistLimit", "swing1Limit", "swing2Limit"}},
    };
    for (const auto& [type, fields] : expected) {
        const TypeInfo* info = TypeRegistry::Find(type);
        // Stops before a missing entry or factory is dereferenced on the next line.
        ASSERT_TRUE(info && info->createComponent) << type;
        // The component is owned by this pointer and sits on no GameObject, so TypeName and
        // Reflect have to work without one.
        std::unique_ptr<Component> component = info->createComponent();
        EXPECT_EQ(component->TypeName(), type);
        FieldNames names;
        component->Reflect(names);
        for (const std::string& field : fields)
            EXPECT_TRUE(names.names.count(field)) << type << "." << field;
    }
}

TEST_F(ColliderTest, LayerNamesAndMasks) {
    EXPECT_EQ(LayerMask::NameToLayer("Default"), 0);
    EXPECT_EQ(LayerMask::NameToLayer("Ground"), test::TestLayers::Ground);
    // Unknown names give -1, which a caller must rule out before using the result as a shift
    // count.
    EXPECT_EQ(LayerMask::NameToLayer("Nowhere"), -1);
    EXPECT_EQ(LayerMask::LayerToName(test::TestLayers::Enemy), "Enemy");
    // An index beyond the 32 layers gives an empty name.
    EXPECT_EQ(LayerMask::LayerToName(40), "");
    // One bit for each layer, Ground at 1 and Obstacle at 2; the order of the names does not
    // matter.
    EXPECT_EQ(LayerMask::GetMask({"Obstacle", "Ground"}).value, (1u << 1) | (1u << 2));
    LogCapture log;
    // The unknown name adds no bit and is logged, while the known one still counts.
    EXPECT_EQ(LayerMask::GetMask({"Player", "Nowhere"}).value, 1u << test::TestLayers::Player);
    EXPECT_TRUE(log.Contains("no physics layer named 'Nowhere'"));
}

}  // namespace
}  // namespace eng::test
