/*
 * Checks who shares a material and who gets a private copy, and what a material stores. Renderers
 * given the same material, or the same authored fields, point at one object until one of them asks
 * for its own through Material() or MaterialAt(), after which edits stay with that renderer. The
 * other tests cover named properties, the link between render queue and transparency, texture
 * scale and offset, and materials per slot.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSystem.h"

namespace eng {
namespace {

// The filter is left without a mesh, since these tests look only at materials. Callers create an
// Engine first.
MeshRenderer* MakeRenderer(const char* name) {
    GameObject* go = GameObject::Create(name);
    go->AddComponent<MeshFilter>();
    return go->AddComponent<MeshRenderer>();
}

TEST(Material, InstanceIsMadeOnFirstUseAndLeavesTheSharedOneAlone) {
    Engine engine;
    auto shared = std::make_shared<Material>("lit");
    shared->SetColor(Color::Red());
    MeshRenderer* a = MakeRenderer("A");
    MeshRenderer* b = MakeRenderer("B");
    a->SetSharedMaterial(shared);
    b->SetSharedMaterial(shared);
    ASSERT_EQ(a->SharedMaterial(), shared.get());

    // The first call copies the shared material into this renderer. Later calls return the same
    // copy, which the pointer comparison below confirms.
    Material* own = a->Material();
    ASSERT_NE(own, shared.get());
    EXPECT_EQ(own->GetColor(), Color::Red());  // starts as a copy
    own->SetColor("_Color", Color::Blue());
    own->SetFloat("_StartSeed", 0.25f);

    EXPECT_EQ(shared->GetColor(), Color::Red());
    // A property added to the instance must not appear on the shared material, not even with a
    // default value.
    EXPECT_FALSE(shared->HasProperty("_StartSeed"));
    EXPECT_EQ(b->SharedMaterial(), shared.get());
    EXPECT_EQ(a->Material(), own);        // made once
    EXPECT_EQ(a->SharedMaterial(), own);  // and from then on it is what the renderer draws with
    EXPECT_EQ(own->Name(), "Material (Instance)");

    // A new shared material replaces the instance.
    a->SetSharedMaterial(shared);
    EXPECT_EQ(a->SharedMaterial(), shared.get());
}

TEST(Material, RenderersAuthoredAlikeShareOneInlineMaterial) {
    Engine engine;
    MeshRenderer* a = MakeRenderer("A");
    MeshRenderer* b = MakeRenderer("B");
    MeshRenderer* c = MakeRenderer("C");
    // What template cloning does: the same authored fields on each.
    struct SetColor : Fields {
        Color color;
        // The value arrives as an untyped pointer, so the kind is checked before the cast. Fields
        // with other names are left alone and keep their defaults, which is why the shader below
        // is still "lit".
        void Visit(const char* name, void* value, const FieldType& type) override {
            if (std::string(name) == "color" && type.kind == FieldKind::Color)
                *static_cast<Color*>(value) = color;
        }
    } green, grey;
    green.color = Color::Green();
    grey.color = Color::Gray();
    a->Reflect(green);
    b->Reflect(green);
    c->Reflect(grey);
    EXPECT_EQ(a->SharedMaterial(), b->SharedMaterial());
    EXPECT_NE(a->SharedMaterial(), c->SharedMaterial());
    EXPECT_EQ(a->SharedMaterial()->GetColor(), Color::Green());
    EXPECT_EQ(a->SharedMaterial()->Shader(), "lit");
    // The edit goes to a private instance of the first renderer, so the second still sees green in
    // the material they shared.
    a->Material()->SetColor(Color::Black());
    EXPECT_EQ(b->SharedMaterial()->GetColor(), Color::Green());
}

TEST(Material, NamedPropertiesOfEachKind) {
    Material m("unlit", BlendMode::Alpha);
    EXPECT_EQ(m.GetColor(), Color::White());
    EXPECT_EQ(m.GetFloat("_CustomTime"), 0.f);
    // Reading a missing float gives 0 and does not create the property.
    EXPECT_FALSE(m.HasProperty("_CustomTime"));
    m.SetFloat("_CustomTime", 3.5f);
    m.SetFloat("_CustomTime", 4.5f);
    m.SetColor("_EmissionColor", Color::Yellow());
    m.SetVector("_Wind", {1, 0, 2});
    EXPECT_EQ(m.GetFloat("_CustomTime"), 4.5f);
    // Setting the same name twice replaces the value instead of adding a second entry.
    EXPECT_EQ(m.Floats().size(), 1u);
    EXPECT_EQ(m.GetColor("_EmissionColor"), Color::Yellow());
    EXPECT_EQ(m.GetVector("_Wind"), Vector3(1, 0, 2));
    EXPECT_TRUE(m.HasProperty("_Wind"));
    EXPECT_TRUE(m.IsTransparent());
    EXPECT_EQ(m.RenderQueue(), RenderQueues::kTransparent);
    // Transparency follows the queue number, not the blend mode: the material was created with
    // Alpha and keeps it, yet no longer counts as transparent at 2450.
    m.SetRenderQueue(2450);
    EXPECT_FALSE(m.IsTransparent());
}

TEST(Material, TextureScaleAndOffsetTransformUvs) {
    Engine engine;
    Material m("unlit");
    m.SetTextureName("_MainTex", "dashes");
    ASSERT_NE(m.GetTexture(), nullptr);
    EXPECT_EQ(m.GetTexture()->Width(), 64);
    m.SetTextureScale("_MainTex", {2, 1});
    m.SetTextureOffset("_MainTex", {-3, 0.5f});
    // Each axis is scaled and then offset: u = 1 * 2 - 3 = -1 and v = 0 * 1 + 0.5 = 0.5.
    EXPECT_EQ(m.TransformUv("_MainTex", {1, 0}), Vector2(-1, 0.5f));
    EXPECT_EQ(m.GetTextureOffset(), Vector2(-3, 0.5f));
    // An unknown texture name is reported once, naming the material and field, and draws white.
    LogCapture log;
    m.SetName("PathLine");
    m.SetTextureName("_MainTex", "no-such-texture");
    EXPECT_EQ(m.GetTexture(), nullptr);
    // The repeated call is deliberate: the count of 1 below holds only if the failed lookup is not
    // reported a second time.
    EXPECT_EQ(m.GetTexture(), nullptr);
    EXPECT_EQ(log.Count(LogLevel::Error, "PathLine"), 1);
    EXPECT_TRUE(log.Contains("no-such-texture"));
    EXPECT_TRUE(log.Contains("field texture"));
}

TEST(Material, MaterialSlotsPerSubmesh) {
    Engine engine;
    MeshRenderer* r = MakeRenderer("Multi");
    auto first = std::make_shared<Material>("lit");
    auto second = std::make_shared<Material>("unlit");
    r->SetSharedMaterials({first, second});
    EXPECT_EQ(r->MaterialCount(), 2);
    EXPECT_EQ(r->SharedMaterialAt(1), second.get());
    // Slots 0 and 1 exist. An index past the last slot gives null, so callers must check before
    // using the result.
    EXPECT_EQ(r->MaterialAt(2), nullptr);
    // Only this slot gets an instance. The shared second material stays white and slot 0 still
    // points at the first one.
    Material* own = r->MaterialAt(1);
    own->SetColor(Color::Red());
    EXPECT_EQ(second->GetColor(), Color::White());
    EXPECT_EQ(r->SharedMaterialAt(0), first.get());
}

}  // namespace
}  // namespace eng
