// The demo scene drawn for real (a window, GL, the UI overlay), checked pixel by pixel from the
// PNG the renderer writes. Needs a display; CTest runs it under Xvfb with Mesa's software GL.
#include <SDL.h>
#include <gtest/gtest.h>

#include <unistd.h>
#include "tests/support/PngImage.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "apps/render_demo/DemoScene.h"
#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Shaders.h"
#include "engine/ui/RectTransform.h"
#include "tests/support/ScopedIdentity.h"

namespace eng {
namespace {

using demo::DemoScene;

using Png = eng::test::PngImage;

// Weighs the channels as the eye does, with the Rec. 709 weights. They add up to 1, so white gives
// 1 and black 0, and pixels of different hue can be compared by brightness.
float Luminance(const Color& c) {
    return 0.2126f * c.r + 0.7152f * c.g + 0.0722f * c.b;
}

// Compares red, green and blue but not alpha. Tolerances are given in 8-bit steps: 2.5f / 255 lets
// a channel be two steps off and fails at three. The checks are not fatal, so one call reports all
// the channels that differ.
void ExpectColor(const Color& actual, const Color& expected, float tolerance, const char* what) {
    EXPECT_NEAR(actual.r, expected.r, tolerance) << what;
    EXPECT_NEAR(actual.g, expected.g, tolerance) << what;
    EXPECT_NEAR(actual.b, expected.b, tolerance) << what;
}

TEST(RenderWindowTitle, AnUntitledWindowIsNamedAfterTheApplication) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display: CTest runs this under xvfb-run";
    // Declared before the engine, so the identity is in place when the window is opened and
    // outlives the engine.
    const test::ScopedIdentity identity({"Some Tool", "sometool", "SOMETOOL_"});
    Engine engine(Engine::Options{false, 1});
    WindowSettings settings;
    // The title is left unset, which is the case under test; only vsync is changed.
    settings.vsync = false;
    ASSERT_TRUE(engine.GetSystem<RenderSystem>().OpenWindow(settings));
    // Opening the window leaves its GL context current on this thread, so SDL can name the window
    // without the render system handing it out.
    SDL_Window* window = SDL_GL_GetCurrentWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_STREQ(SDL_GetWindowTitle(window), "Some Tool");
}

// Gives each test a 540 by 960 window showing the demo scene and a folder for its PNGs. The engine
// owns the objects that the scene struct points to, so the struct is cleared before the engine
// goes, both in Start and in TearDown.
class RenderWindow : public ::testing::Test {
protected:
    // Asked during SetUp and not in a constructor, where a derived fixture's override would not be
    // reached yet.
    virtual bool UseEs() const { return false; }
    void SetUp() override {
        // Skipping returns from SetUp at once, but gtest still runs TearDown, which therefore has
        // to cope with a null engine and an empty folder path.
        if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display: CTest runs this under xvfb-run";
        Start();
        // The process id keeps test processes that run at the same time out of each other's
        // folder.
        folder = std::filesystem::temp_directory_path() / ("render_window_" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder);
    }
    /// A new engine with its own window and the demo scene at its first frame.
    void Start() {
        scene = DemoScene{};
        // Without this reset the assignment below would construct the new engine while the old one
        // is still alive.
        engine.reset();
        engine = std::make_unique<Engine>(Engine::Options{false, 1});
        render = &engine->GetSystem<RenderSystem>();
        WindowSettings settings{"render test", 540, 960, true, false};
        settings.preferEs = UseEs();
        ASSERT_TRUE(render->OpenWindow(settings));
        scene = demo::BuildDemoScene(*engine);
    }
    void TearDown() override {
        scene = DemoScene{};
        engine.reset();
        if (!folder.empty()) std::filesystem::remove_all(folder);
    }
    /// Steps frames, the last one written to a PNG, and loads it.
    Png Shoot(const char* name, int frames = 8) {
        // The shot counts as one of the frames: 8 means seven plain steps and then the requested
        // one, and 1 shoots the very next frame. The request has to precede the step that fulfils
        // it; the file is read as soon as that step returns.
        for (int i = 0; i < frames - 1; ++i)
            engine->StepFrame(1.f / 60.f);
        const auto path = folder / name;
        render->RequestScreenshot(path.string());
        engine->StepFrame(1.f / 60.f);
        return Png(path);
    }

    std::unique_ptr<Engine> engine;
    RenderSystem* render = nullptr;
    DemoScene scene;
    std::filesystem::path folder;
};

TEST_F(RenderWindow, DemoSceneShowsItsColoursAtKnownPixels) {
    const Png png = Shoot("demo.png");
    ASSERT_TRUE(png.Loaded());
    ASSERT_EQ(png.Width(), 540);
    // Rows are counted from the bottom, as in screen points, so y = 955 of 960 is near the top and
    // y = 10 near the bottom.
    ASSERT_EQ(png.Height(), 960);
    EXPECT_GT(render->LastFrameStats().drawCalls, 10);
    const float tight = 2.5f / 255;

    // Sky at the top, lit ground at the bottom corner (beside the UI panel).
    ExpectColor(png.At(270, 955), DemoScene::kSky, tight, "sky");
    // The expected value is the lighting worked out again by SceneLit for a surface facing up, and
    // it gets one 8-bit step more tolerance than the flat sky.
    ExpectColor(png.At(12, 10), demo::SceneLit(scene, DemoScene::kGround, Vector3::Up()), 3.5f / 255,
                "ground");

    // The unlit beacon is exactly its colour at its projected centre; lit shapes keep their hue.
    const Camera& camera = *scene.camera;
    ExpectColor(png.At(camera.WorldToScreenPoint(scene.beaconCenter)), DemoScene::kBeacon, tight, "beacon");
    // Shading changes the exact colour, so the box and the ball are held to bounds per channel
    // only.
    const Color box = png.At(camera.WorldToScreenPoint(scene.boxCenter));
    EXPECT_GT(box.r, 0.5f);
    EXPECT_LT(box.g, 0.3f);
    EXPECT_LT(box.b, 0.3f);
    const Color ball = png.At(camera.WorldToScreenPoint(scene.sphereCenter));
    EXPECT_GT(ball.b, 0.6f);
    EXPECT_LT(ball.r, 0.35f);

    // The soldier's blob shadow darkens the ground in front of his feet.
    const Color shadowed = png.At(camera.WorldToScreenPoint({0.9f, 0.02f, -2.5f}));
    // Measured against the lit ground, not a fixed colour: the shadow has to take away more than a
    // tenth of the brightness.
    EXPECT_LT(Luminance(shadowed),
              0.9f * Luminance(demo::SceneLit(scene, DemoScene::kGround, Vector3::Up())));

    // The dashed path: yellow-to-orange dashes near its second point.
    const Vector3 onPath = camera.WorldToScreenPoint(scene.path->GetPosition(1));
    // A point on the path may fall into a gap between dashes, so a square of 31 by 31 pixels
    // around it is searched. A pixel counts if it is strongly red, has some green but less than
    // red, and little blue; more than 20 of the 961 must match.
    int dashPixels = 0;
    for (int dy = -15; dy <= 15; ++dy) {
        for (int dx = -15; dx <= 15; ++dx) {
            const Color c = png.At(static_cast<int>(onPath.x) + dx, static_cast<int>(onPath.y) + dy);
            if (c.r > 0.8f && c.g > 0.3f && c.b < 0.35f && c.r > c.g + 0.05f) ++dashPixels;
        }
    }
    EXPECT_GT(dashPixels, 20);

    // The UI: the panel and the button in their colours, white text in the title's box.
    const Rect panel = scene.panel->ScreenRect();
    ExpectColor(png.At(static_cast<int>(panel.x + 20), static_cast<int>(panel.Center().y)), DemoScene::kPanel,
                tight, "panel");
    const Rect button = scene.button->ScreenRect();
    ExpectColor(png.At(static_cast<int>(button.x + 10), static_cast<int>(button.Center().y)),
                DemoScene::kButton, tight, "button");
    const Rect title = scene.title->ScreenRect();
    int bright = 0, dark = 0;
    for (int y = static_cast<int>(title.YMin()); y < static_cast<int>(title.YMax()); ++y) {
        for (int x = static_cast<int>(title.XMin()); x < static_cast<int>(title.XMax()); ++x) {
            const float l = Luminance(png.At(x, y));
            // The comparisons add 0 or 1. Pixels between the two limits, such as the smoothed
            // edges of glyphs, count for neither side.
            bright += l > 0.8f;
            dark += l < 0.2f;
        }
    }
    EXPECT_GT(bright, 300);   // glyphs
    EXPECT_GT(dark, bright);  // on the panel, not a filled box
}

TEST_F(RenderWindow, CustomShadersAndVertexColours) {
    // A shader of the game's own (as the beam effect is): its uniforms are filled by name.
    render->RegisterShader("tintTest", Shaders::kStandardVertex, R"(
uniform vec4 _Tint;
uniform float _Strength;
uniform vec3 _Offset;
void main() { o_color = vec4(_Tint.rgb * _Strength + _Offset, 1.0); }
)");
    GameObject* go = GameObject::Create("Custom");
    go->Transform().SetPosition({-0.8f, 3.6f, 2});
    go->AddComponent<MeshFilter>();
    auto* renderer = go->AddComponent<MeshRenderer>();
    auto material = std::make_shared<Material>("tintTest");
    // The strings have to match the uniform names in the GLSL above exactly, leading underscore
    // included.
    material->SetColor("_Tint", {0.8f, 0.4f, 0.2f, 1});
    material->SetFloat("_Strength", 0.5f);
    material->SetVector("_Offset", {0.1f, 0.2f, 0.3f});
    renderer->SetSharedMaterial(material);

    // Vertex colours of an object's own mesh copy (what vertex painting writes) reach the screen.
    GameObject* painted = GameObject::Create("Painted");
    painted->Transform().SetPosition({0.8f, 3.6f, 2});
    auto* filter = painted->AddComponent<MeshFilter>();
    // Mesh() gives this filter a copy of its own, so painting it leaves objects that share the
    // original mesh alone. SetColors gets one colour per vertex.
    Mesh* own = filter->Mesh();
    own->SetColors(std::vector<Color>(static_cast<size_t>(own->VertexCount()), Color{0.2f, 0.6f, 1.0f, 1}));
    auto* paintedRenderer = painted->AddComponent<MeshRenderer>();
    auto unlit = std::make_shared<Material>("unlit");
    unlit->SetVertexColors(true);
    unlit->SetColor({1, 0.5f, 1, 1});
    paintedRenderer->SetSharedMaterial(unlit);

    const Png png = Shoot("custom.png", 3);
    ASSERT_TRUE(png.Loaded());
    // Per channel tint * strength + offset: 0.8 * 0.5 + 0.1 = 0.5, 0.4 * 0.5 + 0.2 = 0.4 and 0.2 *
    // 0.5 + 0.3 = 0.4. The shader uses no light, so the result does not depend on the scene.
    ExpectColor(png.At(scene.camera->WorldToScreenPoint(go->Transform().Position())), {0.5f, 0.4f, 0.4f, 1},
                2.5f / 255, "custom shader");
    // Channel by channel: 0.2 * 1, 0.6 * 0.5 and 1 * 1.
    ExpectColor(png.At(scene.camera->WorldToScreenPoint(painted->Transform().Position())),
                {0.2f, 0.3f, 1.0f, 1}, 2.5f / 255, "vertex colours times the material colour");
}

TEST_F(RenderWindow, OverlaysDrawInOrderWithTexturesAndClipping) {
    // A 40 by 40 pixel square in the lower left corner, with uv running from 0 to 1 across it; the
    // indices split it into two triangles along a diagonal.
    const OverlayVertex quad[] = {{{0, 0}, {0, 0}, Color::White()},
                                  {{40, 0}, {1, 0}, Color::White()},
                                  {{40, 40}, {1, 1}, Color::White()},
                                  {{0, 40}, {0, 1}, Color::White()}};
    const uint32_t indices[] = {0, 1, 2, 0, 2, 3};
    // Makes an overlay callback. Colour, clip and the texture pointer are copied, but the quad and
    // its indices are captured by reference and the texture itself is not copied, so all of these
    // must outlive the subscriptions; here they are declared before them.
    auto drawQuad = [&](Color color, const OverlayTexture* texture, Rect clip) {
        return [=, &quad, &indices](OverlayPainter& painter) {
            OverlayVertex tinted[4];
            for (int i = 0; i < 4; ++i)
                tinted[i] = {quad[i].position, quad[i].uv, color};
            painter.SetGeometry(tinted, indices);
            painter.DrawRange(0, 6, texture, clip);
        };
    };
    // An alpha-only bitmap, left column opaque and right one clear (filtered in between).
    const uint8_t alpha[4] = {255, 0, 255, 0};
    const OverlayTexture mask{1, 1, OverlayTextureFormat::A8, 2, 2, alpha};
    // Registered out of order on purpose. Lower numbers are drawn first, so green (200) lies under
    // red (300), and blue (400) comes on top.
    Subscription top = render->AddOverlay(300, drawQuad(Color::Red(), &mask, {0, 0, 540, 960}));
    Subscription below = render->AddOverlay(200, drawQuad(Color::Green(), nullptr, {0, 0, 540, 960}));
    Subscription clipped = render->AddOverlay(400, drawQuad(Color::Blue(), nullptr, {0, 0, 10, 10}));
    const Png png = Shoot("overlays.png", 2);
    ASSERT_TRUE(png.Loaded());
    ExpectColor(png.At(5, 5), Color::Blue(), 2.5f / 255, "clip kept the blue quad");
    // The mask's two columns have their centres at x = 10 and x = 30 of the 40 pixels, and
    // filtering mixes them in between. Sampling at 5 and 35 stays outside that range, where the
    // mask is fully opaque or fully clear. At y = 30 the blue quad is clipped away.
    ExpectColor(png.At(5, 30), Color::Red(), 2.5f / 255, "the later overlay on top");
    ExpectColor(png.At(35, 30), Color::Green(), 2.5f / 255, "the mask's clear half shows the one below");
    below.Dispose();
    const Png after = Shoot("overlays2.png", 1);
    // Red is still drawn, but its clear half now has only the scene behind it.
    ExpectColor(after.At(35, 30), demo::SceneLit(scene, DemoScene::kGround, Vector3::Up()), 3.5f / 255,
                "a disposed overlay is gone");
}

/// The same shaders on an OpenGL ES 3.0 context, as a phone would run them.
class RenderWindowEs : public RenderWindow {
protected:
    bool UseEs() const override { return true; }
};

TEST_F(RenderWindowEs, SameShadersOnOpenGlEs) {
    // Checked first because a desktop context would produce the same colours and hide that ES was
    // not in use.
    ASSERT_NE(render->ContextDescription().find("OpenGL ES"), std::string::npos)
        << render->ContextDescription();
    const Png png = Shoot("es.png");
    ASSERT_TRUE(png.Loaded());
    ExpectColor(png.At(270, 955), DemoScene::kSky, 2.5f / 255, "sky");
    ExpectColor(png.At(12, 10), demo::SceneLit(scene, DemoScene::kGround, Vector3::Up()), 3.5f / 255,
                "ground");
    ExpectColor(png.At(scene.camera->WorldToScreenPoint(scene.beaconCenter)), DemoScene::kBeacon, 2.5f / 255,
                "beacon");
    const Rect button = scene.button->ScreenRect();
    ExpectColor(png.At(static_cast<int>(button.x + 10), static_cast<int>(button.Center().y)),
                DemoScene::kButton, 2.5f / 255, "button");
}

TEST_F(RenderWindow, F12WritesAScreenshotAndAResizeChangesTheFrame) {
    const std::filesystem::path previous = std::filesystem::current_path();
    // The F12 screenshot goes to the working directory, so the test moves there for that one frame
    // and moves back before anything is checked.
    std::filesystem::current_path(folder);
    Input::System()->Scripted().KeyPress(Key::F12);
    engine->StepFrame(1.f / 60.f);
    std::filesystem::current_path(previous);
    // The name carries the number of the frame that wrote it, so the count is read after the step
    // and before any further one.
    const auto f12 = folder / ("screenshot-" + std::to_string(Time::FrameCount()) + ".png");
    EXPECT_TRUE(std::filesystem::exists(f12)) << f12;

    SDL_SetWindowSize(SDL_GL_GetCurrentWindow(), 400, 600);
    // Three frames pass before the shot, which gives the resize time to reach the renderer, the
    // camera and the input system.
    const Png png = Shoot("resized.png", 4);
    ASSERT_TRUE(png.Loaded());
    EXPECT_EQ(png.Width(), 400);
    EXPECT_EQ(png.Height(), 600);
    EXPECT_EQ(Input::ScreenSize(), Vector2Int(400, 600));
    // The camera follows the new aspect: the beacon is still where the camera says.
    ExpectColor(png.At(scene.camera->WorldToScreenPoint(scene.beaconCenter)), DemoScene::kBeacon, 2.5f / 255,
                "beacon after resize");
}

// Reads the file unchanged; binary mode prevents any newline translation. A file that cannot be
// opened gives an empty string, and two of those would compare equal, so callers have to make sure
// that the files exist.
std::string FileBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST_F(RenderWindow, DrawnOnDemandOnlyTheShotFrameIsDrawnAndItIsTheSamePicture) {
    const Png every = Shoot("every_frame.png", 30);
    ASSERT_TRUE(every.Loaded());

    // Starting over puts the scene back at its first frame. With 29 plain steps and one shot, both
    // pictures then show the same 30th frame, and anything animated is at the same point.
    Start();
    render->SetDrawOnDemand(true);
    int overlayRuns = 0;
    Subscription counter = render->AddOverlay(500, [&](OverlayPainter& painter) {
        ++overlayRuns;
        EXPECT_EQ(painter.TargetSize(), Vector2Int(540, 960));
    });
    for (int i = 0; i < 29; ++i)
        engine->StepFrame(1.f / 60.f);
    // The statistics keep the number of the last frame drawn, and 0 here means that there has been
    // none yet.
    EXPECT_EQ(render->LastFrameStats().frame, 0) << "no frame was drawn";
    EXPECT_EQ(overlayRuns, 29) << "the overlays still ran every frame";
    const auto path = folder / "on_demand.png";
    render->RequestScreenshot(path.string());
    engine->StepFrame(1.f / 60.f);
    EXPECT_EQ(render->LastFrameStats().frame, Time::FrameCount()) << "the shot frame was drawn";
    EXPECT_GT(render->LastFrameStats().drawCalls, 10);
    EXPECT_EQ(overlayRuns, 30);
    // The overlay drawing nothing changes no pixel: the 30th frame is the same picture either way.
    ASSERT_TRUE(std::filesystem::exists(path));
    // Compared inside EXPECT_TRUE, because EXPECT_EQ would print the bytes of both PNGs on
    // failure.
    EXPECT_TRUE(FileBytes(folder / "every_frame.png") == FileBytes(path))
        << "the frame drawn on demand differs from the one drawn after every frame";

    // An offscreen picture asked for on an undrawn frame is still delivered that frame.
    int pictures = 0;
    OffscreenRequest request;
    request.renderers.emplace_back(engine->ActiveScene().FindObjectOfType<MeshRenderer>());
    request.view = scene.camera->View();
    request.width = 64;
    request.height = 64;
    // The callback captures locals by reference, which works because it runs during the StepFrame
    // below, while they still exist.
    request.done = [&](std::vector<uint8_t>& rgba, int width, int height) {
        ++pictures;
        // Four bytes per pixel: 64 * 64 * 4 = 16384.
        EXPECT_EQ(rgba.size(), static_cast<size_t>(width) * height * 4);
    };
    // Remembered before the step: an offscreen picture must not count as a drawn frame, so the
    // number has to be the same afterwards.
    const int64_t drawn = render->LastFrameStats().frame;
    render->RequestOffscreen(std::move(request));
    engine->StepFrame(1.f / 60.f);
    EXPECT_EQ(pictures, 1);
    EXPECT_EQ(render->PendingOffscreen(), 0u);
    EXPECT_EQ(render->LastFrameStats().frame, drawn) << "the frame itself was not drawn";
}

}  // namespace
}  // namespace eng
