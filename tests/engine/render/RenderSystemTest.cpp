/*
 * Covers what rendering does without a display: the headless render system, its lookup of shared
 * textures and meshes, registration of types by name, and procedural textures sampled in memory.
 * The first two tests reach the render system through an Engine, while the others call static or
 * free functions and need none. LogCapture objects count the messages logged, so that both a
 * missing and a repeated one fail.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/RenderTypes.h"
#include "engine/render/Texture.h"

namespace eng {
namespace {

TEST(RenderSystem, HeadlessOpensNothingAndDropsAScreenshotWithAWarning) {
    Engine engine;
    RenderSystem& render = engine.GetSystem<RenderSystem>();
    EXPECT_FALSE(render.OpenWindow());
    EXPECT_FALSE(render.HasWindow());
    EXPECT_EQ(render.DrawableSize(), Vector2Int(540, 960));
    int overlayCalls = 0;
    // The handle is kept so that the overlay stays registered; the zero calls counted at the end
    // then come from having no window.
    Subscription overlay = render.AddOverlay(0, [&](OverlayPainter&) { ++overlayCalls; });
    // Capturing starts before the request, so the one warning is counted whether the request,
    // Render or the step logs it.
    LogCapture log;
    render.RequestScreenshot("/tmp/never.png");
    render.Render();  // what a headless engine never calls; it must still be harmless
    engine.StepFrame(0.016f);
    EXPECT_FALSE(render.ScreenshotPending());
    EXPECT_EQ(log.Count(LogLevel::Warning, "/tmp/never.png"), 1);
    EXPECT_EQ(overlayCalls, 0);
}

TEST(RenderSystem, SharedResourcesAreMadeOnce) {
    Engine engine;
    RenderSystem& render = engine.GetSystem<RenderSystem>();
    EXPECT_EQ(render.FindTexture("softDisc"), render.FindTexture("softDisc"));
    EXPECT_EQ(render.FindTexture("nothing"), nullptr);
    auto custom = std::make_shared<Texture>(2, 2);
    render.RegisterTexture("dashes", custom);
    // Texture::Named makes a texture called dashes too, so getting this one back shows that a
    // registered texture wins over the built-in.
    EXPECT_EQ(render.FindTexture("dashes"), custom);
    MeshDescription box;
    MeshDescription bigBox;
    bigBox.size = {2, 2, 2};
    EXPECT_EQ(render.SharedMesh(box), render.SharedMesh(box));
    // The descriptions differ in size alone, which is enough to make them separate meshes.
    EXPECT_NE(render.SharedMesh(box), render.SharedMesh(bigBox));

    MeshDescription unknown;
    unknown.shape = "sphear";
    LogCapture log;
    // An unknown shape gives null, which callers have to be ready for.
    EXPECT_EQ(render.SharedMesh(unknown), nullptr);
    EXPECT_EQ(render.SharedMesh(unknown), nullptr);
    EXPECT_EQ(log.Count(LogLevel::Error, "sphear"), 1);  // told once, however many ask
}

TEST(RenderSystem, TypesAreRegisteredByName) {
    RegisterRenderTypes();
    // The second call shows that registering again does no harm to the lookups below.
    RegisterRenderTypes();
    for (const char* name :
         {"Camera", "Light", "MeshFilter", "MeshRenderer", "LineRenderer", "TrailRenderer", "ParticleSystem",
          "SpriteRenderer", "BlobShadow", "Material", "MeshDescription"}) {
        EXPECT_NE(TypeRegistry::Find(name), nullptr) << name;
    }
    const TypeInfo* particles = TypeRegistry::Find("ParticleSystem");
    ASSERT_NE(particles, nullptr);
    EXPECT_NE(particles->FindMethod("Play"), nullptr);
    EXPECT_NE(particles->FindMethod("Stop"), nullptr);
    // The factory may be empty, and calling an empty one would throw, so the test stops here in
    // that case.
    ASSERT_TRUE(particles->createComponent);
    // The temporary owns the new component only until the end of this statement, so the cast
    // pointer is compared and not kept.
    EXPECT_NE(dynamic_cast<Renderer*>(particles->createComponent().get()), nullptr);
}

TEST(Texture, ProceduralTexturesHaveTheirShape) {
    const auto dashes = Texture::Named("dashes");
    ASSERT_NE(dashes, nullptr);
    EXPECT_GT(dashes->Sample(0.25f, 0.5f).a, 0.9f);   // the dash
    EXPECT_LT(dashes->Sample(0.75f, 0.5f).a, 0.01f);  // the gap
    EXPECT_GT(dashes->Sample(1.25f, 0.5f).a, 0.9f);   // repeats along u
    const auto disc = Texture::Named("softDisc");
    EXPECT_GT(disc->Sample(0.5f, 0.5f).a, 0.95f);
    EXPECT_LT(disc->Sample(0.02f, 0.5f).a, 0.05f);
    // Alpha falls off outwards: 0.25 from the centre is fainter than 0.1 from it.
    EXPECT_LT(disc->Sample(0.75f, 0.5f).a, disc->Sample(0.6f, 0.5f).a);
    EXPECT_EQ(Texture::Named("unknown"), nullptr);

    Texture alpha(2, 1, TextureFormat::A8);
    alpha.SetPixel(1, 0, Color(0, 0, 0, 0.5f));
    EXPECT_EQ(alpha.Pixels().size(), 2u);
    // A8 keeps one byte per pixel, so the black passed in is lost and reads back as white; the
    // alpha of 0.5 * 255 = 127.5 is stored as 128.
    EXPECT_EQ(alpha.GetPixel(1, 0), Color::FromRGBA8(255, 255, 255, 128));
    // A 2 by 1 texture of this format takes exactly two bytes, and three are refused.
    EXPECT_FALSE(alpha.SetPixels({1, 2, 3}));
}

}  // namespace
}  // namespace eng
