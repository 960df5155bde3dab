// Render components as authored in templates: read from JSON by the asset database, cloned by
// Instantiate, sharing what they should share.
#include <gtest/gtest.h>

#include "engine/assets/AssetDatabase.h"
#include "engine/assets/Instantiate.h"
#include "engine/core/Engine.h"
#include "engine/core/Fields.h"
#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/BlobShadow.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderTypes.h"

namespace eng {
namespace {

/// A game-side component that holds a renderer reference, as colour indicators do.
class ColorTarget final : public Component {
public:
    // Declared as the base Renderer, yet the template fills it with a MeshRenderer, so the
    // reference has to accept a derived component type.
    Ref<Renderer> _renderer;
    void Reflect(Fields& f) override { f("_renderer", _renderer); }
};

class AuthoredTemplate : public ::testing::Test {
protected:
    // Registration must come before the first GetTemplate call, since the templates name their
    // components by string. The db member is built before SetUp runs, so opening the database does
    // not need the types. ColorTarget exists only in this test and therefore registers itself
    // here.
    void SetUp() override {
        RegisterRenderTypes();
        TypeRegistry::Component<ColorTarget>("ColorTarget");
    }

    // Each test gets a new fixture object and so its own database. The root comes from the source
    // directory, which keeps ids such as "templates/Trooper" independent of the working directory.
    AssetDatabase db{std::filesystem::path(PATHSTRIKE_SOURCE_DIR) / "tests/engine/render/fixtures"};
};

TEST_F(AuthoredTemplate, FieldsArriveAndClonesShareTheMaterialAsset) {
    LogCapture log;
    GameObject* prototype = db.GetTemplate("templates/Trooper");
    ASSERT_NE(prototype, nullptr);
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
    Material* asset = db.Get<Material>("configs/materials/Soldier");
    ASSERT_NE(asset, nullptr);
    EXPECT_EQ(asset->GetColor(), *Color::FromHex("#4C734CFF"));
    EXPECT_TRUE(asset->VertexColors());
    EXPECT_EQ(asset->GetFloat("_Glint"), 0.5f);

    // The template is read before any engine exists. Only the clones and the frame step below run
    // with one.
    Engine engine;
    GameObject* a = Instantiate(*prototype);
    GameObject* b = Instantiate(*prototype);
    ASSERT_TRUE(a && b);
    auto* rendererA = a->Find("Visual")->GetComponent<MeshRenderer>();
    auto* rendererB = b->Find("Visual")->GetComponent<MeshRenderer>();
    ASSERT_TRUE(rendererA && rendererB);
    // These compare addresses, not contents: an equal copy of the material would fail.
    EXPECT_EQ(rendererA->SharedMaterial(), asset);
    EXPECT_EQ(rendererB->SharedMaterial(), asset);
    // Material() gives this renderer its own instance, so the red lands there. The next check
    // alone would still hold if the asset itself had turned red, as both its sides read the asset.
    // The comparison with red is what rules that out.
    rendererA->Material()->SetColor(Color::Red());
    EXPECT_EQ(rendererB->SharedMaterial()->GetColor(), asset->GetColor());
    EXPECT_NE(asset->GetColor(), Color::Red());

    auto* filter = a->Find("Visual")->GetComponent<MeshFilter>();
    ASSERT_NE(filter->SharedMesh(), nullptr);
    EXPECT_EQ(filter->SharedMesh(), b->Find("Visual")->GetComponent<MeshFilter>()->SharedMesh());
    // A height of 1.8 around a centre at 0.9 puts the mesh between y = 0 and y = 1.8, so it stands
    // on its object's origin.
    EXPECT_NEAR(filter->SharedMesh()->LocalBounds().Size().y, 1.8f, 1e-4f);
    EXPECT_NEAR(filter->SharedMesh()->LocalBounds().center.y, 0.9f, 1e-4f);
    EXPECT_FLOAT_EQ(a->Find("Visual")->GetComponent<BlobShadow>()->Radius(), 0.6f);

    auto* hit = a->Find("Hit")->GetComponent<ParticleSystem>();
    EXPECT_EQ(hit->SharedMaterial()->Blend(), BlendMode::Additive);
    EXPECT_NE(hit->SharedMaterial()->GetTexture(), nullptr);
    EXPECT_EQ(hit->Settings().shape, ParticleShape::Sphere);
    EXPECT_EQ(hit->Settings().colorOverLifetime.ColorKeys().size(), 2u);
    EXPECT_FALSE(hit->IsPlaying());  // playOnAwake off
    // Only the first clone's system is played. The step then yields 12 particles there and 0 in
    // the second clone, which shows that running state is held per clone.
    hit->Play();
    engine.StepFrame(0.02f);
    EXPECT_EQ(hit->ParticleCount(), 12);
    EXPECT_EQ(b->Find("Hit")->GetComponent<ParticleSystem>()->ParticleCount(), 0);

    auto* tracer = a->Find("Tracer")->GetComponent<LineRenderer>();
    EXPECT_EQ(tracer->TextureMode(), LineTextureMode::Tile);
    EXPECT_EQ(tracer->Alignment(), LineAlignment::TransformZ);
    EXPECT_EQ(tracer->StartColor(), *Color::FromHex("#FFEB04"));
    EXPECT_FLOAT_EQ(tracer->Length(), 3.f);

    // A reference to "#Renderer" finds the clone's own mesh renderer.
    EXPECT_EQ(a->Find("Tint")->GetComponent<ColorTarget>()->_renderer.Get(), rendererA);
    // Both clones are checked because a reference tied to the first clone would pass for it and
    // fail here.
    EXPECT_EQ(b->Find("Tint")->GetComponent<ColorTarget>()->_renderer.Get(), rendererB);
}

TEST_F(AuthoredTemplate, AnUnknownBlendNameIsAnErrorNamingTheFileAndField) {
    LogCapture log;
    GameObject* prototype = db.GetTemplate("templates/broken/BadBlend");
    ASSERT_NE(prototype, nullptr);  // the rest of the template still loads
    EXPECT_EQ(log.Count(LogLevel::Error, "BadBlend.json"), 1);
    EXPECT_TRUE(log.Contains("blend"));
    EXPECT_TRUE(log.Contains("Glassy"));
    Engine engine;
    GameObject* clone = Instantiate(*prototype);
    auto* renderer = clone->GetComponent<MeshRenderer>();
    // One bad field costs only that field: blend keeps its default, while the red written in the
    // same material still arrives.
    EXPECT_EQ(renderer->SharedMaterial()->Blend(), BlendMode::Opaque);  // the default
    EXPECT_EQ(renderer->SharedMaterial()->GetColor(), Color::Red());
}

// A misspelt shape is named when the template is read, not when it is first drawn (a headless run
// or a prop drawn late would otherwise hide it).
TEST_F(AuthoredTemplate, AnUnknownMeshShapeIsAnErrorNamingTheFileAndMemberAtLoad) {
    LogCapture log;
    GameObject* prototype = db.GetTemplate("templates/broken/BadShape");
    ASSERT_NE(prototype, nullptr);
    // The whole message is pinned: file path, component index and type, member, and the rejected
    // word. No engine or clone exists in this test, so reading the template must raise it.
    EXPECT_EQ(log.Count(LogLevel::Error,
                        "templates/broken/BadShape.json: components[0] (MeshFilter).mesh: unknown mesh shape "
                        "'sphear'"),
              1);
    // This count has no text filter, so a second error of another kind would fail it too.
    EXPECT_EQ(log.Count(LogLevel::Error), 1);  // the capsule child is sound
    EXPECT_EQ(prototype->Find("Good")->GetComponent<MeshFilter>()->SharedMesh() != nullptr, true);
}

}  // namespace
}  // namespace eng
